/*
 * Turns a zip archive held in memory into named byte strings and back, with libzip doing the
 * format work. The reader opens the bytes, checks what the directory says about each entry, then
 * inflates the entry under a limit that shrinks as the total grows. The writer builds the archive
 * in a libzip memory buffer, and the finished bytes can be read from it only once the archive is
 * closed. Both hand over their result as the last step, so a failed call sets the error text and
 * leaves the caller's output as it was.
 */
#include "xlsxauto/zip_package.h"

#include <zip.h>

#include <memory>
#include <set>

namespace arvena::xlsx {
namespace {

// Discarding closes the archive without writing, which suits both an archive opened for reading
// and a half-built one given up on an error.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

std::string zipErrorText(zip_error_t* error) {
  // The text belongs to the error object, so it is copied before that object is finished.
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Inflates one entry, stopping as soon as it grows beyond what it may hold.
bool readEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, std::size_t mayHold,
               std::string& out, std::string& error) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) {
    error = std::string("part ") + stat.name + " cannot be read: " + zip_strerror(archive);
    return false;
  }
  out.clear();
  // The declared size is only a hint from the archive, so the memory reserved for it is capped by
  // the limit.
  out.reserve(std::min<std::size_t>(stat.size, mayHold));
  char buffer[65536];
  for (;;) {
    zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      error = std::string("part ") + stat.name + " is damaged: " + zip_file_strerror(file.get());
      return false;
    }
    if (got == 0) break;
    // Checked before appending, so out never holds more than mayHold whatever size the directory
    // declares.
    if (out.size() + static_cast<std::size_t>(got) > mayHold) {
      error = std::string("part ") + stat.name + " inflates beyond the size allowed";
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(got));
  }
  if (out.size() != stat.size) {
    error = std::string("part ") + stat.name + " does not have the size the archive gives";
    return false;
  }
  return true;
}

}  // namespace

bool readPackage(std::string_view bytes, const PackageLimits& limits,
                 std::vector<PackagePart>& parts, std::string& error) {
  if (bytes.empty()) {  // libzip would take it as a new archive without entries
    error = "the file is empty";
    return false;
  }
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 leaves ownership of the memory with the caller; libzip reads from bytes directly, so
  // they must stay valid while the archive is open.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  if (!source) {
    error = zipErrorText(&zipError);
    return false;
  }
  std::unique_ptr<zip_t, ArchiveCloser> archive(
      zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
  if (!archive) {
    // Opening takes over the source only when it succeeds; after a failure it still has to be
    // freed here.
    zip_source_free(source);
    int code = zip_error_code_zip(&zipError);
    std::string reason = zipErrorText(&zipError);
    error = code == ZIP_ER_NOZIP ? "not a zip archive"
            : code == ZIP_ER_INCONS
                ? "the zip archive is damaged (its directory does not match its entries)"
                : "the zip archive cannot be read: " + reason;
    return false;
  }
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  // The negative case is tested first, since the cast would turn it into a huge count. Folder
  // entries count towards the limit too.
  if (count < 0 || static_cast<std::size_t>(count) > limits.maxParts) {
    error = "the zip archive has too many entries";
    return false;
  }
  std::vector<PackagePart> read;
  std::set<std::string> names;
  std::size_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
      error = "the zip archive's directory is damaged";
      return false;
    }
    std::string name = stat.name;
    if (name.empty() || name.back() == '/') continue;  // a folder entry
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      error = "part " + name + " is encrypted";
      return false;
    }
    if (!names.insert(name).second) {
      error = "part " + name + " is in the archive twice";
      return false;
    }
    // The subtraction cannot wrap, because no accepted part exceeds what was left and so total
    // stays within maxPackageSize. With the default limits, after 400 MiB of parts the next may
    // hold min(256, 112) = 112 MiB.
    std::size_t mayHold = std::min(limits.maxPartSize, limits.maxPackageSize - total);
    if (stat.size > (1u << 20)) {
      // With the default ratio of 200, a part of 10,000 compressed bytes may declare up to
      // 2,000,000; one declaring 3,000,000 is refused before any of it is inflated.
      std::size_t byRatio = static_cast<std::size_t>(stat.comp_size) * limits.maxRatio;
      if (stat.comp_size == 0 || stat.size > byRatio) {
        error = "part " + name + " inflates far beyond its compressed size (a zip bomb)";
        return false;
      }
    }
    if (stat.size > mayHold) {
      error = "part " + name + " is too large";
      return false;
    }
    PackagePart part{name, {}};
    if (!readEntry(archive.get(), i, stat, mayHold, part.bytes, error)) return false;
    total += part.bytes.size();
    read.push_back(std::move(part));
  }
  parts = std::move(read);
  return true;
}

bool writePackage(const std::vector<PartView>& parts, std::string& bytes, std::string& error) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  std::unique_ptr<zip_source_t, SourceFreer> target(
      zip_source_buffer_create(nullptr, 0, 0, &zipError));
  if (!target) {
    error = zipErrorText(&zipError);
    return false;
  }
  // One reference goes to the archive and the other stays with target, so the buffer survives
  // zip_close and can be read afterwards.
  zip_source_keep(target.get());  // it outlives the archive written into it
  zip_t* archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &zipError);
  if (!archive) {
    zip_source_free(target.get());  // the reference kept for the archive
    error = zipErrorText(&zipError);
    return false;
  }
  std::unique_ptr<zip_t, ArchiveCloser> open(archive);
  for (const PartView& part : parts) {
    std::string name(part.name);
    // The part's bytes are not copied, and libzip reads them only in zip_close, so the caller's
    // views must stay valid until then.
    zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive owns the source only once the entry was added, which fails for a name already
      // present.
      if (source) zip_source_free(source);
      error = "cannot add " + name + ": " + zip_strerror(archive);
      return false;
    }
    // A fixed time (1980-01-02, near the earliest a zip entry holds, a day on so that no time
    // zone takes it below): the same parts give the same bytes.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) !=
            0 ||
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315532800 + 86400, 0) != 0) {
      error = "cannot add " + name + ": " + zip_strerror(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    error = std::string("cannot write the zip archive: ") + zip_strerror(archive);
    return false;
  }
  // A successful zip_close has freed the archive, so the guard must let go of it or it would be
  // freed twice. After a failed close the guard still discards it.
  open.release();
  zip_stat_t stat;
  if (zip_source_stat(target.get(), &stat) != 0 || zip_source_open(target.get()) != 0) {
    error = "cannot read back the zip archive written";
    return false;
  }
  std::string out(static_cast<std::size_t>(stat.size), '\0');
  zip_int64_t got = zip_source_read(target.get(), out.data(), out.size());
  zip_source_close(target.get());
  if (got < 0 || static_cast<std::size_t>(got) != out.size()) {
    error = "cannot read back the zip archive written";
    return false;
  }
  bytes = std::move(out);
  return true;
}

}  // namespace arvena::xlsx
