// Printing a page of the desktop program on paper of a size the page names. WebKitGTK lays a
// printed page out on the print operation's paper and ignores the page's CSS page size, so a
// drawing sheet reaches paper at 1:1 only when the paper is set here: the page asks with
// POST plovex://app/dialog/print {width, height} (millimetres) once its print styles are in place.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "lib/answer.h"

namespace platform {

struct PrintRequest {
    double width = 0;   // paper width in mm
    double height = 0;  // paper height in mm
};

// The request's size from its JSON body; both between 10 and 5000 mm.
std::expected<PrintRequest, std::string> read_print_request(std::string_view body);

// Shows the system print dialog for the page of `view` on paper of the request's size without
// margins, modal for `parent` (may be null), and prints what the user chose. Answers true once the
// page went to the printer, false when the user cancelled, or the printing error. With `to_file`
// set (tests) no dialog shows: the page is printed as PDF into that file.
void print_page(WebKitWebView* view, const PrintRequest& request, GtkWindow* parent, const std::string& to_file,
                lib::Reply reply);

}  // namespace platform
