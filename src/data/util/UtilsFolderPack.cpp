/*
 * Packs the matching files of a folder tree into one gzip stream of length-prefixed records, and
 * unpacks such a stream again. Packing lists and sorts the files, appends one record per file to a
 * buffer in memory, then deflates it and writes it out in a single step. Unpacking inflates under
 * a size cap and walks the records twice, first to check them and then to write them. The readers
 * share a byte offset that moves past each record, so records must be read in order from 0.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data/util/Utils.h"
#include "engine/codec/Gzip.h"
#include "engine/codec/Utf16.h"
#include "engine/storage/DataFolder.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using engine::codec::Bytes;
using engine::codec::ByteView;

// Lowest byte first: 258 (0x102) goes out as 02 01 00 00. The shifts are done on the unsigned
// value, so a negative one keeps its bit pattern.
void PutInt32(Bytes& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((u >> shift) & 0xFFu));
}

// Has no bounds check: the caller must already know that four bytes remain at `offset`.
std::int32_t GetInt32(ByteView data, std::size_t offset) {
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(data[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

struct PackedRecord {
  std::string path;   // as written in the archive, for messages
  fs::path relative;  // checked: relative, inside the folder, no ".."
  // A view into the inflated stream, not a copy, so a record must not outlive that buffer.
  ByteView data;
};

// The archive comes from outside, so its paths are checked part by part: both separators count,
// since an archive packed on Windows writes '\'.
engine::Result<fs::path> CheckedRelativePath(const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  if (path.empty()) return engine::Error{"an empty path"};
  if (path.find('\0') != std::string::npos) return engine::Error{"path " + quoted + " holds a NUL character"};
  // The cast matters because isalpha is undefined for a negative char, which any non-ASCII byte
  // may be.
  const bool driveLetter = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  if (path.front() == '/' || path.front() == '\\' || driveLetter) {
    return engine::Error{"path " + quoted + " is absolute"};
  }
  fs::path relative;
  std::size_t start = 0;
  // Runs while start <= size, so a trailing separator yields one last empty part, which is
  // skipped. "a//./b\c" comes out as a, b, c.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") return engine::Error{"path " + quoted + " climbs out of the folder with \"..\""};
    if (!part.empty() && part != ".") relative /= part;
    start = end + 1;
  }
  // Paths such as "." or "./" pass the checks above but leave no file name to write to.
  if (relative.empty()) return engine::Error{"path " + quoted + " names the folder itself"};
  return relative;
}

// One record at `offset`, or nullopt when fewer than 4 bytes are left.
engine::Result<std::optional<PackedRecord>> ReadRecord(ByteView stream, std::size_t& offset) {
  // Kept because `offset` moves during the read, while messages name the byte where the record
  // began.
  const std::size_t at = offset;
  const auto fail = [at](const std::string& what) {
    return engine::Error{"packed folder: record at byte " + std::to_string(at) + ": " + what};
  };
  // One to three leftover bytes also count as the end, and `offset` stays put. The caller must
  // keep `offset` within the stream, or this unsigned subtraction wraps.
  if (stream.size() - offset < 4) return std::optional<PackedRecord>{};
  const std::int32_t pathUnits = GetInt32(stream, offset);
  offset += 4;
  if (pathUnits < 0) return fail("negative path length " + std::to_string(pathUnits));
  const std::size_t pathBytes = static_cast<std::size_t>(pathUnits) * 2;
  // Compared with what is left rather than by adding to `offset`, so a huge length cannot overflow
  // the sum.
  if (stream.size() - offset < pathBytes) return fail("the path runs past the end of the archive");
  PackedRecord record;
  record.path = engine::codec::Utf16LeToUtf8(stream.subspan(offset, pathBytes));
  offset += pathBytes;
  auto relative = CheckedRelativePath(record.path);
  if (!relative) return fail(relative.ErrorText());
  record.relative = std::move(relative).Value();
  if (stream.size() - offset < 4) return fail("the data length is missing");
  const std::int32_t dataLength = GetInt32(stream, offset);
  offset += 4;
  if (dataLength < 0) return fail("negative data length " + std::to_string(dataLength));
  const auto dataBytes = static_cast<std::size_t>(dataLength);
  if (stream.size() - offset < dataBytes) return fail("the data of \"" + record.path + "\" runs past the end");
  record.data = stream.subspan(offset, dataBytes);
  // Only here does `offset` stand at the next record; after a failure it may lie partway through
  // this one, so reading cannot resume from it.
  offset += dataBytes;
  return std::optional<PackedRecord>(std::move(record));
}

// Compares whole path parts, so "/data/pack2" is not inside "/data/pack" although the text begins
// alike. The root counts as inside itself; a candidate shorter than the root does not.
bool IsInside(const fs::path& root, const fs::path& candidate) {
  const auto [rootEnd, rest] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return rootEnd == root.end();
}

engine::Status WriteRecord(const fs::path& dir, const PackedRecord& record) {
  auto folder = engine::DataFolder::At(dir);
  if (!folder) return engine::Error{"packed folder: " + folder.ErrorText()};
  std::error_code rootError, parentError;
  // A folder inside the target that is a link to elsewhere would carry the write out of it.
  const fs::path root = fs::weakly_canonical(folder->Root(), rootError);
  // The weak form resolves links in the part that exists and accepts subfolders not made yet. For
  // a file directly in the folder the parent is the root itself, which IsInside accepts.
  const fs::path parent = fs::weakly_canonical((folder->Root() / record.relative).parent_path(), parentError);
  if (rootError || parentError || !IsInside(root, parent)) {
    return engine::Error{"packed folder: \"" + record.path + "\" would be written outside " + root.string()};
  }
  return folder->WriteFileAtomic(record.relative, engine::codec::AsString(record.data));
}

engine::Result<Bytes> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Error{"cannot open " + path.string()};
  // Stream-buffer iterators copy raw bytes without skipping white space. An empty file gives empty
  // bytes, not an error.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return engine::Error{"cannot read " + path.string()};
  return bytes;
}

}  // namespace

// The file is read and measured before anything is appended, so a failure leaves `stream` without
// half a record.
engine::Status Utils::CompressFile(const fs::path& dir, const std::string& relativePath, Bytes& stream) {
  auto bytes = ReadWholeFile(dir / relativePath);
  if (!bytes) return engine::Error{"packing a folder: " + bytes.ErrorText()};
  // The length field is a signed int32, so 2147483647 bytes is the most one record can describe.
  if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return engine::Error{"packing a folder: " + relativePath + " is too large for the format"};
  }
  const Bytes path = engine::codec::Utf8ToUtf16Le(relativePath);
  // The length counts UTF-16 units, not bytes: "a/b.vBugSlice" is 13 units and takes 26 bytes.
  PutInt32(stream, static_cast<std::int32_t>(path.size() / 2));
  stream.insert(stream.end(), path.begin(), path.end());
  PutInt32(stream, static_cast<std::int32_t>(bytes->size()));
  stream.insert(stream.end(), bytes->begin(), bytes->end());
  return {};
}

engine::Status Utils::CompressDirectory(const fs::path& inDir, const fs::path& outFile) {
  std::error_code ec;
  if (!fs::is_directory(inDir, ec)) return engine::Error{"packing a folder: " + inDir.string() + " is not a folder"};
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(inDir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // Looks at the link itself, not its target, so symbolic links are not packed. An entry whose
    // status cannot be read is passed over, and the increment sets `ec` afresh.
    const fs::file_status status = it->symlink_status(ec);
    if (ec || !fs::is_regular_file(status)) continue;
    const std::string name = it->path().filename().string();
    // Matches the end of the name, with case counting.
    if (!name.ends_with(PACKED_FILE_PATTERN)) continue;
    // Stored relative to the folder and with '/', so the archive can be unpacked under another
    // folder or system.
    files.push_back(it->path().lexically_relative(inDir).generic_string());
  }
  // Reached with an error when the folder cannot be opened or the walk breaks off; a partial
  // listing is never packed.
  if (ec) return engine::Error{"packing a folder: cannot list " + inDir.string() + ": " + ec.message()};
  // Listing order differs between file systems; sorted, the same folder always packs the same.
  std::sort(files.begin(), files.end());

  Bytes stream;
  for (const std::string& file : files) {
    if (engine::Status s = CompressFile(inDir, file, stream); !s) return s;
  }
  const Bytes packed = engine::codec::GzipDeflate(stream);
  // Made absolute first because a bare file name has an empty parent path, which would give
  // DataFolder no folder to open.
  const fs::path absolute = fs::absolute(outFile, ec);
  if (ec) return engine::Error{"packing a folder: " + outFile.string() + ": " + ec.message()};
  auto folder = engine::DataFolder::At(absolute.parent_path());
  if (!folder) return engine::Error{"packing a folder: " + folder.ErrorText()};
  return folder->WriteFileAtomic(absolute.filename(), engine::codec::AsString(packed));
}

engine::Result<bool> Utils::DecompressFile(const fs::path& dir, ByteView stream, std::size_t& offset) {
  auto record = ReadRecord(stream, offset);
  if (!record) return engine::Error{record.ErrorText()};
  // The end of the stream is a plain false, so callers can tell it from an error.
  if (!record->has_value()) return false;
  if (engine::Status s = WriteRecord(dir, **record); !s) return engine::Error{s.ErrorText()};
  return true;
}

engine::Status Utils::DecompressToDirectory(const fs::path& packedFile, const fs::path& dir,
                                            std::size_t maxUnpackedBytes) {
  auto packed = ReadWholeFile(packedFile);
  if (!packed) return engine::Error{"unpacking a folder: " + packed.ErrorText()};
  auto stream = engine::codec::GzipInflate(*packed, maxUnpackedBytes);
  if (!stream) return engine::Error{"unpacking " + packedFile.string() + ": " + stream.ErrorText()};
  const ByteView view(*stream);

  // First pass: records are parsed and dropped, which brings out bad lengths and refused paths
  // while the folder is still untouched.
  for (std::size_t offset = 0;;) {
    auto record = ReadRecord(view, offset);
    if (!record) return engine::Error{"unpacking " + packedFile.string() + ": " + record.ErrorText()};
    if (!record->has_value()) break;
  }
  // Second pass starts again from 0 and writes. Link checks and disk errors only show up here, and
  // files written before such a failure stay.
  for (std::size_t offset = 0;;) {
    auto written = DecompressFile(dir, view, offset);
    if (!written) return engine::Error{"unpacking " + packedFile.string() + ": " + written.ErrorText()};
    if (!*written) break;
  }
  return {};
}

}  // namespace game
