// The native dialogs with GTK 3. Dialogs run without a nested main loop: each answers from its
// "response" handler, so the page, the commands and the other windows keep running meanwhile.
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform {

namespace {

// Counts dialogs shown and not yet answered: raised as each dialog is shown and lowered once when
// its reply is taken, whether from a response or from the destroy handler.
int open_dialogs = 0;

// Lives on the heap from show_file_dialog until the dialog's destroy handler deletes it; an empty
// reply marks it answered.
struct FileDialog {
    DialogRequest request;
    lib::Reply reply;
    // the filter objects in the chooser, in request order
    std::vector<GtkFileFilter*> filters;
};

// The reply is taken and cleared before the destroy, because destroying frees state and its
// destroy handler must see the dialog as answered rather than answer again as cancelled; the count
// drops before the reply runs, so code run by the reply sees the updated count.
void finish(GtkWidget* dialog, FileDialog* state, lib::Answer answer) {
    lib::Reply reply = std::move(state->reply);
    state->reply = nullptr;
    gtk_widget_destroy(dialog);  // frees `state` through the "destroy" handler
    --open_dialogs;
    reply(std::move(answer));
}

// The chooser's filters were added in request order, so the position of the current one in
// state.filters is its index in the request; no current filter answers null.
const FileFilter* chosen_filter(GtkFileChooser* chooser, const FileDialog& state) {
    GtkFileFilter* current = gtk_file_chooser_get_filter(chooser);
    for (std::size_t k = 0; k < state.filters.size(); ++k)
        if (state.filters[k] == current) return &state.request.filters[k];
    return nullptr;
}

// Where a save dialog starts when the workbench names no folder: the user's documents, else home
// (never the folder the program happened to be started from).
const char* default_folder() {
    // Both strings belong to GLib and are not freed.
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    if (documents && g_file_test(documents, G_FILE_TEST_IS_DIR)) return documents;
    return g_get_home_dir();
}

// Takes ownership of a GLib string; null becomes an empty text.
std::string take_filename(gchar* name) {
    std::string out = name ? name : "";
    g_free(name);
    return out;
}

void confirm_replace(GtkWidget* chooser, FileDialog* state, std::string path) {
    gchar* base = g_path_get_basename(path.c_str());
    gchar* folder = g_path_get_dirname(path.c_str());
    gchar* folder_name = g_path_get_basename(folder);
    GtkWidget* ask = gtk_message_dialog_new(
        GTK_WINDOW(chooser), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_NONE, "A file named “%s” already exists. Do you want to replace it?", base);
    gtk_message_dialog_format_secondary_text(
        GTK_MESSAGE_DIALOG(ask), "The file already exists in “%s”. Replacing it will overwrite its contents.",
        folder_name);
    g_free(base);
    g_free(folder);
    g_free(folder_name);
    gtk_window_set_title(GTK_WINDOW(ask), "Replace File");
    gtk_dialog_add_button(GTK_DIALOG(ask), "_Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(ask), "_Replace", GTK_RESPONSE_ACCEPT);
    // Cancel is the default response, so pressing Enter does not overwrite.
    gtk_dialog_set_default_response(GTK_DIALOG(ask), GTK_RESPONSE_CANCEL);
    struct Confirm {
        GtkWidget* chooser;
        FileDialog* state;
        std::string path;
    };
    // Confirm is freed by this handler's destroy notify when the question is destroyed, whichever
    // way that happens.
    auto* c = new Confirm{chooser, state, std::move(path)};
    g_signal_connect_data(
        ask, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
            auto* c = static_cast<Confirm*>(data);
            bool replace = response == GTK_RESPONSE_ACCEPT;
            GtkWidget* chooser = c->chooser;
            FileDialog* state = c->state;
            // The fields are copied out before the destroy, since destroying the question frees c.
            std::string path = c->path;
            gtk_widget_destroy(GTK_WIDGET(self));  // frees `c`
            // Replace answers through finish, which also destroys the chooser; if the chooser goes
            // first, the question goes with it and the chooser's destroy handler answers as
            // cancelled.
            if (replace) finish(chooser, state, lib::Answer::json(answer_path(path)));
            // otherwise the save dialog stays open for another name
        }),
        c, +[](gpointer data, GClosure*) { delete static_cast<Confirm*>(data); }, GConnectFlags(0));
    gtk_widget_show(ask);
}

void on_file_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* state = static_cast<FileDialog*>(data);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Any response other than accept, including closing the window, answers null.
    if (response != GTK_RESPONSE_ACCEPT) {
        finish(GTK_WIDGET(dialog), state, lib::Answer::json(answer_path(std::nullopt)));
        return;
    }
    if (state->request.kind == DialogKind::Open) {
        // With multiple the answer is a list, empty when nothing is chosen; otherwise an empty
        // name answers null.
        if (state->request.multiple) {
            std::vector<std::string> paths;
            GSList* names = gtk_file_chooser_get_filenames(chooser);
            for (GSList* n = names; n; n = n->next) paths.emplace_back(static_cast<char*>(n->data));
            g_slist_free_full(names, g_free);
            finish(GTK_WIDGET(dialog), state, lib::Answer::json(answer_paths(paths)));
        } else {
            std::string path = take_filename(gtk_file_chooser_get_filename(chooser));
            finish(GTK_WIDGET(dialog), state,
                   lib::Answer::json(answer_path(path.empty() ? std::nullopt : std::optional(path))));
        }
        return;
    }
    std::string typed = take_filename(gtk_file_chooser_get_filename(chooser));
    if (typed.empty()) return;  // nothing named yet: keep asking
    // The extension is added before the overwrite check, so the file that would really be
    // replaced is the one the user is asked about.
    std::string path = path_with_extension(typed, chosen_filter(chooser, *state));
    // An existing file goes to the replace question, and the chooser stays open until that is
    // answered.
    if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
        confirm_replace(GTK_WIDGET(dialog), state, std::move(path));
        return;
    }
    finish(GTK_WIDGET(dialog), state, lib::Answer::json(answer_path(path)));
}

void show_file_dialog(const DialogRequest& request, GtkWindow* parent, lib::Reply reply) {
    const bool save = request.kind == DialogKind::Save;
    std::string title = request.title.empty() ? (save ? "Save" : "Open") : request.title;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Local only, so each choice has a local file name for gtk_file_chooser_get_filename.
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // our own check after the extension is added (see on_file_response)
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);

    // The request is copied into state because the chooser's handlers outlive this call.
    auto* state = new FileDialog{request, std::move(reply), {}};
    for (const FileFilter& f : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const std::string& ext : f.extensions) gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
        // state keeps no reference of its own; the pointers stay valid while the chooser holds the
        // filters.
        state->filters.push_back(filter);
    }
    // The first filter becomes the current one, so a save with filters adds its first extension
    // unless the user picks another.
    if (!state->filters.empty()) gtk_file_chooser_set_filter(chooser, state->filters.front());
    if (request.kind == DialogKind::Open) gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    if (save && !request.default_path.empty()) {
        const std::string& p = request.default_path;
        // A default path with a slash opens its folder with its last component as the name; a bare
        // name opens in the default folder.
        if (p.find('/') != std::string::npos) {
            gchar* folder = g_path_get_dirname(p.c_str());
            gchar* base = g_path_get_basename(p.c_str());
            gtk_file_chooser_set_current_folder(chooser, folder);
            gtk_file_chooser_set_current_name(chooser, base);
            g_free(folder);
            g_free(base);
        } else {
            gtk_file_chooser_set_current_folder(chooser, default_folder());
            gtk_file_chooser_set_current_name(chooser, p.c_str());
        }
    }
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_file_response), state, nullptr, GConnectFlags(0));
    // Deletes state in every case, and answers as cancelled only when no response has answered
    // yet.
    g_signal_connect_data(dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                              auto* s = static_cast<FileDialog*>(data);
                              // destroyed without an answer (its parent went away): answer as cancelled
                              if (s->reply) {
                                  --open_dialogs;
                                  lib::Reply reply = std::move(s->reply);
                                  s->reply = nullptr;
                                  reply(lib::Answer::json(answer_path(std::nullopt)));
                              }
                              delete s;
                          }),
                          state, nullptr, GConnectFlags(0));
    // Raised only after both handlers are connected, matching the single lowering in finish or in
    // the destroy handler.
    ++open_dialogs;
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

// Any kind but warning and error shows as information.
GtkMessageType message_type(const std::string& kind) {
    if (kind == "warning") return GTK_MESSAGE_WARNING;
    if (kind == "error") return GTK_MESSAGE_ERROR;
    return GTK_MESSAGE_INFO;
}

void show_question(const DialogRequest& request, GtkWindow* parent, lib::Reply reply) {
    // The message goes through "%s", so percent signs in it are shown as text and not read as
    // format directives.
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), message_type(request.ask_kind),
        GTK_BUTTONS_NONE, "%s", request.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.title.empty() ? "Plovex" : request.title.c_str());
    // Cancel is added before OK, and Yes is the default response.
    gtk_dialog_add_button(GTK_DIALOG(dialog), request.cancel_label.c_str(), GTK_RESPONSE_NO);
    gtk_dialog_add_button(GTK_DIALOG(dialog), request.ok_label.c_str(), GTK_RESPONSE_YES);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
    // One heap reply serves both handlers: the response handler takes and clears it, and the
    // destroy handler answers false only if it is still set, then deletes it.
    auto* held = new lib::Reply(std::move(reply));
    g_signal_connect_data(dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
                              auto* r = static_cast<lib::Reply*>(data);
                              lib::Reply reply = std::move(*r);
                              *r = nullptr;
                              gtk_widget_destroy(GTK_WIDGET(self));
                              --open_dialogs;
                              // Only the Yes response answers true; No and closing the window
                              // answer false.
                              reply(lib::Answer::json(answer_bool(response == GTK_RESPONSE_YES)));
                          }),
                          held, nullptr, GConnectFlags(0));
    g_signal_connect_data(dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                              auto* r = static_cast<lib::Reply*>(data);
                              if (*r) {
                                  --open_dialogs;
                                  (*r)(lib::Answer::json(answer_bool(false)));
                              }
                              delete r;
                          }),
                          held, nullptr, GConnectFlags(0));
    ++open_dialogs;
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

void show_dialog(const DialogRequest& request, GtkWindow* parent, lib::Reply reply) {
    // Ask shows the question; open and save share the file chooser.
    if (request.kind == DialogKind::Ask) show_question(request, parent, std::move(reply));
    else show_file_dialog(request, parent, std::move(reply));
}

bool dialog_open() { return open_dialogs > 0; }

bool desktop_reachable() {
    // gtk_init_check runs on the first call only; its result is kept, so a later call does not
    // retry after a failure.
    static const bool ok = gtk_init_check(nullptr, nullptr);
    return ok;
}

}  // namespace platform
