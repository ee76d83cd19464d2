/*
 * Streams a gzip-compressed tar from disk into a folder with libarchive, one entry at a time. Each
 * entry becomes a Member and passes one MemberCheck before its header is written. It is then
 * renamed under the target folder, stripped of special permission bits and owner ids, and its data
 * copied block by block. The first refusal or hard error ends the run.
 */
#include "updater/unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace updater {

namespace {

struct ReadCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The hard-link target is checked before the file type, so an entry that has one counts as a hard
// link whatever type it reports.
MemberKind kind_of(archive_entry* entry) {
    if (archive_entry_hardlink(entry)) return MemberKind::Hardlink;
    switch (archive_entry_filetype(entry)) {
        case AE_IFREG: return MemberKind::File;
        case AE_IFDIR: return MemberKind::Folder;
        case AE_IFLNK: return MemberKind::Symlink;
        default: return MemberKind::Other;
    }
}

std::string archive_error(archive* a, const char* what) {
    const char* text = archive_error_string(a);
    return std::string("package refused: ") + what + (text ? std::string(": ") + text : "");
}

}  // namespace

std::expected<void, std::string> unpack(const std::string& package, const std::string& folder,
                                        const MemberLimits& limits) {
    std::unique_ptr<archive, ReadCloser> in(archive_read_new());
    // Only gzip compression and the tar format are enabled, so any other archive kind fails to
    // open or to read.
    archive_read_support_filter_gzip(in.get());
    archive_read_support_format_tar(in.get());
    if (archive_read_open_filename(in.get(), package.c_str(), 1 << 16) != ARCHIVE_OK)
        return std::unexpected(archive_error(in.get(), "cannot read the package"));
    std::unique_ptr<archive, WriteCloser> out(archive_write_disk_new());
    // The writer refuses on its own to follow symbolic links already on disk or to write ".."
    // paths. Owners are not restored, because ARCHIVE_EXTRACT_OWNER is not set.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME |
                                                  ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    MemberCheck check(limits);
    archive_entry* entry = nullptr;
    while (true) {
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // Warnings are accepted; only results below ARCHIVE_WARN stop the run.
        if (r < ARCHIVE_WARN) return std::unexpected(archive_error(in.get(), "damaged package"));
        Member member;
        member.path = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
        member.kind = kind_of(entry);
        if (member.kind == MemberKind::Hardlink) member.link = archive_entry_hardlink(entry);
        if (member.kind == MemberKind::Symlink)
            member.link = archive_entry_symlink(entry) ? archive_entry_symlink(entry) : "";
        member.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        auto path = check.admit(member);
        if (!path) return std::unexpected(path.error());
        if (path->empty()) continue;  // the top folder itself
        // The checked normal path, not the archive's own name, decides where the entry lands, so
        // "./a//b" is written as folder + "/a/b".
        archive_entry_set_pathname(entry, (folder + "/" + *path).c_str());
        if (member.kind == MemberKind::Hardlink) {
            // admit has already normalised this target without error, so dereferencing the result
            // cannot meet an error.
            archive_entry_set_hardlink(entry, (folder + "/" + *normal_member_path(member.link)).c_str());
        }
        // Nothing set-id or sticky, and always readable and writable by the owner, so that the
        // folder can be removed again.
        const auto perm = archive_entry_perm(entry) & 0777;
        // A member stored as 4755 ends as 0755, one stored as 0444 ends as 0644, and a folder
        // stored as 0555 ends as 0755.
        archive_entry_set_perm(entry, perm | (member.kind == MemberKind::Folder ? 0700 : 0600));
        archive_entry_set_uid(entry, 0);
        archive_entry_set_gid(entry, 0);
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return std::unexpected(archive_error(out.get(), "cannot unpack"));
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        // Each block carries its offset, so the writer places data where the archive says,
        // including after holes.
        while (true) {
            const int d = archive_read_data_block(in.get(), &block, &size, &offset);
            if (d == ARCHIVE_EOF) break;
            if (d < ARCHIVE_WARN) return std::unexpected(archive_error(in.get(), "damaged package"));
            if (archive_write_data_block(out.get(), block, size, offset) < ARCHIVE_WARN)
                return std::unexpected(archive_error(out.get(), "cannot unpack"));
        }
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return std::unexpected(archive_error(out.get(), "cannot unpack"));
    }
    // Closing the writer lets libarchive finish deferred work, such as folder times and
    // permissions, before success is reported.
    if (archive_write_close(out.get()) < ARCHIVE_WARN)
        return std::unexpected(archive_error(out.get(), "cannot unpack"));
    return {};
}

}  // namespace updater
