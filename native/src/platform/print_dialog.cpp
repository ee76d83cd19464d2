/*
 * Checks a print request's paper size and prints a WebKit view's page on that paper without
 * margins. print_page makes a heap PrintJob pairing the WebKit print operation with the reply.
 * With a file path it prints straight to PDF; otherwise it shows a GTK Unix print dialog, whose
 * response handler either cancels or starts printing. start_printing hooks "failed" and "finished"
 * to the job, and PrintJob::answer replies at most once, so if "failed" fires before "finished"
 * only the error reaches the reply. "finished" and cancel each release the operation and delete
 * the job, and the dialog's chosen settings are kept for the next dialog.
 */
#include "platform/print_dialog.h"

#include <gtk/gtkunixprint.h>

#include <cmath>

#include "model/json_reader.h"

namespace platform {

namespace {

// Paper bounds in millimetres; the error text in read_print_request repeats them.
constexpr double kSmallestPaper = 10;
constexpr double kLargestPaper = 5000;

// The printer and options the user chose last, offered again by the next dialog.
GtkPrintSettings* last_settings = nullptr;

GtkPageSetup* sheet_page_setup(const PrintRequest& request) {
    GtkPaperSize* paper = gtk_paper_size_new_custom("plovex-sheet", "Drawing sheet", request.width, request.height,
                                                    GTK_UNIT_MM);
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_paper_size(setup, paper);
    gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_page_setup_set_top_margin(setup, 0, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(setup, 0, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(setup, 0, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(setup, 0, GTK_UNIT_MM);
    // The page setup keeps its own copy of the paper size, so the one made here is freed.
    gtk_paper_size_free(paper);
    return setup;
}

// One print operation from the dialog to the end of printing; deleted when WebKit is done.
struct PrintJob {
    WebKitPrintOperation* operation;
    lib::Reply reply;

    // The reply is moved out and cleared before it is called, so a second signal or a nested call
    // finds it empty and does nothing.
    void answer(lib::Answer a) {
        if (!reply) return;
        lib::Reply r = std::move(reply);
        reply = nullptr;
        r(std::move(a));
    }
};

void start_printing(PrintJob* job, GtkPrintSettings* settings) {
    webkit_print_operation_set_print_settings(job->operation, settings);
    g_signal_connect(
        job->operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
            // A null error still answers, with fallback text.
            static_cast<PrintJob*>(data)->answer(lib::Answer::error(error ? error->message : "printing failed"));
        }),
        job);
    g_signal_connect(job->operation, "finished", G_CALLBACK(+[](WebKitPrintOperation* operation, gpointer data) {
                         auto* job = static_cast<PrintJob*>(data);
                         job->answer(lib::Answer::json("true"));
                         // "finished" is the job's last use: the operation and the job are freed
                         // here, so no handler may touch the job afterwards.
                         g_object_unref(operation);
                         delete job;
                     }),
                     job);
    webkit_print_operation_print(job->operation);
}

// Used when the dialog ends without printing: answers false and frees the operation and the job,
// as "finished" would.
void cancel(PrintJob* job) {
    job->answer(lib::Answer::json("false"));
    g_object_unref(job->operation);
    delete job;
}

}  // namespace

std::expected<PrintRequest, std::string> read_print_request(std::string_view body) {
    using model::json::Reader;
    PrintRequest request;
    bool width = false;
    bool height = false;
    try {
        Reader r(body);
        r.begin_object("a paper size {width, height}");
        std::string key;
        // Keys may come in any order, unknown keys are skipped, and a repeated key keeps its last
        // value.
        while (r.next_key(key)) {
            if (key == "width") {
                request.width = r.read_number().as_double();
                width = true;
            } else if (key == "height") {
                request.height = r.read_number().as_double();
                height = true;
            } else {
                r.skip_value();
            }
        }
        r.expect_end();
    } catch (const model::json::ReadError& e) {
        return std::unexpected(e.text());
    }
    if (!width || !height) return std::unexpected(std::string("the paper size needs `width` and `height`"));
    // NaN and infinities fail isfinite, so each side must be a real number from 10 to 5000:
    // {"width": 210, "height": 297} passes, but a width of 5 is refused.
    for (double side : {request.width, request.height})
        if (!std::isfinite(side) || side < kSmallestPaper || side > kLargestPaper)
            return std::unexpected(std::string("a paper side must lie between 10 and 5000 mm"));
    return request;
}

void print_page(WebKitWebView* view, const PrintRequest& request, GtkWindow* parent, const std::string& to_file,
                lib::Reply reply) {
    // The job lives until "finished" or cancel deletes it; the reply travels inside it.
    auto* job = new PrintJob{webkit_print_operation_new(view), std::move(reply)};
    GtkPageSetup* setup = sheet_page_setup(request);
    webkit_print_operation_set_page_setup(job->operation, setup);

    if (!to_file.empty()) {
        GtkPrintSettings* settings = gtk_print_settings_new();
        // The test path skips the dialog and prints the page as PDF to the given file.
        gtk_print_settings_set_printer(settings, "Print to File");
        gchar* uri = g_filename_to_uri(to_file.c_str(), nullptr, nullptr);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
        g_free(uri);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        start_printing(job, settings);
        g_object_unref(settings);
        g_object_unref(setup);
        return;
    }

    // The dialog answers from its "response" handler: no nested main loop holds the page meanwhile.
    GtkWidget* dialog = gtk_print_unix_dialog_new("Print", parent);
    auto* unix_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_page_setup(unix_dialog, setup);
    gtk_print_unix_dialog_set_embed_page_setup(unix_dialog, FALSE);
    // Preselects the printer and options the user chose last.
    if (last_settings) gtk_print_unix_dialog_set_settings(unix_dialog, last_settings);
    gtk_print_unix_dialog_set_manual_capabilities(
        unix_dialog, GtkPrintCapabilities(GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    g_object_unref(setup);
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
                         auto* job = static_cast<PrintJob*>(data);
                         auto* d = GTK_PRINT_UNIX_DIALOG(self);
                         GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(d);
                         // A cancelled dialog, or one with no printer selected, ends the job with
                         // false.
                         if (response != GTK_RESPONSE_OK || !printer) {
                             gtk_widget_destroy(GTK_WIDGET(self));
                             cancel(job);
                             return;
                         }
                         GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(d);
                         // The chosen printer's name is written into the settings the operation
                         // prints with and that the next dialog gets back.
                         gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
                         // The previous settings are released before the new ones are kept with a
                         // reference of their own.
                         if (last_settings) g_object_unref(last_settings);
                         last_settings = GTK_PRINT_SETTINGS(g_object_ref(settings));
                         gtk_widget_destroy(GTK_WIDGET(self));
                         start_printing(job, settings);
                         g_object_unref(settings);
                     }),
                     job);
    // print_page returns at once; the reply comes later from the response handler or the print
    // signals.
    gtk_widget_show(dialog);
}

}  // namespace platform
