// Installing an update from the loopback server beside what the same work costs with the usual
// tools, in the same run: `curl -o`, `minisign -V` and `tar -xzf` of the same package one after the
// other, against the updater's download, signature check, checked unpack and swap. The goal is at
// most 1.2 times the tools' time for a 100 MB package, and a peak memory at most 32 MB above the
// installing process's idle size for 100 MB and 400 MB packages. Each install runs in a process of
// its own (this program started again with --install), so that its memory is its own; the server
// lives in this process. Keys are made for the run by minisign and removed with it.
#include <archive.h>
#include <archive_entry.h>
#include <glib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "test_server.h"
#include "updater/updater.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string base64_of_file(const std::string& path) {
    const std::string bytes = read_file(path);
    gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out = text;
    g_free(text);
    return out;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.starts_with(prefix)) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// The package: the install folder's tree with the program at its top and `megabytes` of data that
// does not compress, in 50 MB files, gzip level 1 (the data would not shrink at any level).
bool write_package(const std::string& path, int megabytes) {
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_filter_option(a, "gzip", "compression-level", "1");
    archive_write_set_format_pax_restricted(a);
    if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) return false;
    archive_entry* e = archive_entry_new();
    const auto head = [&](const std::string& name, mode_t type, unsigned mode, la_int64_t size) {
        archive_entry_clear(e);
        archive_entry_set_pathname(e, name.c_str());
        archive_entry_set_filetype(e, type);
        archive_entry_set_perm(e, mode);
        archive_entry_set_size(e, size);
        archive_write_header(a, e);
    };
    head("./", AE_IFDIR, 0755, 0);
    const std::string program = "#!/bin/sh\necho plovex 1.0.6\n";
    head("./plovex", AE_IFREG, 0755, static_cast<la_int64_t>(program.size()));
    archive_write_data(a, program.data(), program.size());
    head("./data/", AE_IFDIR, 0755, 0);
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> block((1 << 20) / 8);
    for (int left = megabytes, part = 0; left > 0; ++part) {
        const int mb = left < 50 ? left : 50;
        head("./data/part-" + std::to_string(part) + ".bin", AE_IFREG, 0644, la_int64_t(mb) << 20);
        for (int k = 0; k < mb; ++k) {
            for (auto& word : block) word = random();
            archive_write_data(a, block.data(), block.size() * 8);
        }
        left -= mb;
    }
    archive_entry_free(e);
    const bool ok = archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    return ok;
}

// The child: installs the release given in its arguments and prints its time and memory.
int install_child(char** argv) {
    updater::Release release;
    release.version = "1.0.6";
    release.url = argv[2];
    release.signature = read_file(argv[3]);
    updater::Options options;
    options.current = "1.0.5";
    options.folder = argv[4];
    options.public_key = read_file(argv[5]);
    const long idle = status_kb("VmRSS");
    const auto start = Clock::now();
    const auto installed = updater::install_release(release, options, {});
    const double took = seconds_since(start);
    if (!installed) {
        std::fprintf(stderr, "install failed: %s\n", installed.error().c_str());
        return 1;
    }
    std::printf("%.3f %ld %ld\n", took, idle, status_kb("VmHWM"));
    return 0;
}

struct InstallFigures {
    double seconds = 0;  // the whole child, start to end
    double peak_above_idle_mb = 0;
};

// Runs one install in a child process; false when it failed.
bool install_once(const std::string& self, const std::string& url, const std::string& sig, const std::string& folder,
                  const std::string& key, InstallFigures& out) {
    const std::string answer = folder + ".figures";
    const auto start = Clock::now();
    if (!run("'" + self + "' --install '" + url + "' '" + sig + "' '" + folder + "' '" + key + "' > '" + answer + "'"))
        return false;
    out.seconds = seconds_since(start);
    double took = 0;
    long idle = 0, peak = 0;
    if (std::sscanf(read_file(answer).c_str(), "%lf %ld %ld", &took, &idle, &peak) != 3) return false;
    out.peak_above_idle_mb = double(peak - idle) / 1024.0;
    return true;
}

// A fresh install folder holding the old program.
std::string fresh_install(const std::string& root) {
    run("rm -rf '" + root + "/app' && mkdir -p '" + root + "/app'");
    std::ofstream(root + "/app/plovex") << "#!/bin/sh\necho plovex 1.0.5\n";
    ::chmod((root + "/app/plovex").c_str(), 0755);
    return root + "/app";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && !std::strcmp(argv[1], "--install")) return install_child(argv);

    char tmpl[] = "/tmp/plovex-bench-update-XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/exe";
    int status = 0;
    if (!run("minisign -G -W -p '" + dir + "/key.pub' -s '" + dir + "/key.sec' > /dev/null")) return 1;
    std::ofstream(dir + "/key.b64") << base64_of_file(dir + "/key.pub");

    updater_test::TestServer server;
    for (const int megabytes : {100, 400}) {
        const std::string package = dir + "/plovex-" + std::to_string(megabytes) + ".tar.gz";
        if (!write_package(package, megabytes) ||
            !run("minisign -S -s '" + dir + "/key.sec' -m '" + package + "' -t 'plovex 1.0.6 linux-x86_64' -x '" +
                 package + ".minisig' > /dev/null < /dev/null")) {
            std::fprintf(stderr, "cannot make the %d MB package\n", megabytes);
            status = 1;
            continue;
        }
        std::ofstream(package + ".sig64") << base64_of_file(package + ".minisig");
        const std::string path = "/p" + std::to_string(megabytes) + ".tar.gz";
        server.route(path, updater_test::Route{200, read_file(package)});
        const std::string url = server.url(path);
        struct stat info {};
        ::stat(package.c_str(), &info);
        const double size_mb = double(info.st_size) / (1 << 20);

        // the usual tools, one after the other, on the same package from the same server
        const std::string got = dir + "/curl.tar.gz";
        const auto tools_start = Clock::now();
        const bool tools_ok =
            run("curl -s -o '" + got + "' '" + url + "'") &&
            run("minisign -V -q -p '" + dir + "/key.pub' -m '" + got + "' -x '" + package + ".minisig' > /dev/null") &&
            run("rm -rf '" + dir + "/tar' && mkdir '" + dir + "/tar' && tar -C '" + dir + "/tar' -xzf '" + got + "'");
        const double tools = seconds_since(tools_start);
        run("rm -rf '" + dir + "/tar' '" + got + "'");

        InstallFigures ours;
        const std::string folder = fresh_install(dir);
        if (!tools_ok || !install_once(self, url, package + ".sig64", folder, dir + "/key.b64", ours)) {
            std::fprintf(stderr, "the %d MB run failed\n", megabytes);
            status = 1;
            continue;
        }
        run("rm -rf '" + folder + "'");
        const double ratio = ours.seconds / tools;
        const bool fast = megabytes != 100 || ratio <= 1.2;
        const bool small = ours.peak_above_idle_mb <= 32;
        std::printf(
            "update install, %.0f MB package: updater %.2f s, curl + minisign -V + tar -xzf %.2f s, ratio %.2f%s; "
            "peak memory %.1f MB above idle (goal 32 MB)%s\n",
            size_mb, ours.seconds, tools, ratio,
            megabytes == 100 ? (fast ? " (goal 1.2: met)" : " (goal 1.2: MISSED)") : "", ours.peak_above_idle_mb,
            small ? "" : " MISSED");
        if (!fast || !small) status = 1;
        server.route(path, updater_test::Route{404, ""});
        run("rm -f '" + package + "'*");
    }
    run("rm -rf '" + dir + "'");
    return status;
}
