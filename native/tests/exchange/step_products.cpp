// What another program sees in a STEP file, for the browser tests: reads the file through
// OpenCASCADE's XCAF reader and prints its products and placed components as one line of JSON,
//   {"roots":["Kit"],"parts":["Plate","Block"],"components":[{"name":"Plate:1","part":"Plate"},...]}
// "parts" are the distinct products that hold shapes (in the order first placed), "components"
// every placed instance, those of nested assemblies included. Exits 1 when the reader refuses the
// file, 2 on a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "readback.h"

namespace {

using readback::Xcaf;

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string joined(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

struct Listing {
    std::vector<TDF_Label> parts;
    std::vector<std::string> components;  // JSON objects
};

void walk(const Xcaf& read, const TDF_Label& assembly, Listing& out) {
    for (const TDF_Label& component : read.components(assembly)) {
        TDF_Label referred;
        if (!read.shapes()->GetReferredShape(component, referred)) continue;
        const std::string part = Xcaf::name(referred).value_or("");
        out.components.push_back("{\"name\":" + quoted(Xcaf::name(component).value_or("")) +
                                 ",\"part\":" + quoted(part) + "}");
        if (read.shapes()->IsAssembly(referred)) {
            walk(read, referred, out);
        } else {
            bool known = false;
            for (const TDF_Label& seen : out.parts) known = known || seen == referred;
            if (!known) out.parts.push_back(referred);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: step_products <file.step>\n");
        return 2;
    }
    Xcaf read(argv[1]);
    if (!read.ok()) {
        std::fprintf(stderr, "step_products: the reader refused %s\n", argv[1]);
        return 1;
    }
    Listing listing;
    std::vector<std::string> roots;
    for (const TDF_Label& root : read.roots()) {
        roots.push_back(quoted(Xcaf::name(root).value_or("")));
        if (read.shapes()->IsAssembly(root)) walk(read, root, listing);
    }
    std::vector<std::string> parts;
    for (const TDF_Label& part : listing.parts) parts.push_back(quoted(Xcaf::name(part).value_or("")));
    std::printf("{\"roots\":%s,\"parts\":%s,\"components\":%s}\n", joined(roots).c_str(), joined(parts).c_str(),
                joined(listing.components).c_str());
    return 0;
}
