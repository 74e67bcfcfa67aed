// The one way the programs write a file: the whole new contents or the old file, never a part.
//
// The bytes go to a temporary file created exclusively in the target's folder (a random name,
// O_EXCL and O_NOFOLLOW, so nothing planted there can redirect the write), are written fully and
// flushed to disk, and the temporary file is renamed over the target; the folder is then flushed
// so that the rename survives a crash. On any failure the temporary file is removed and the
// target is left as it was. The temporary file is locked (flock) while it is written; temporary
// files of the same target that no running writer holds, left by a write that was killed, are
// removed after the next successful write.
//
// A target that is a symbolic link is replaced by the new file: the link itself, not the file it
// points to, the same as any other name in the folder.
//
// A target that is not a file but a character device, a named pipe or a socket (also behind a
// link, as /dev/stdout is) is written into where it stands, as every program writing to standard
// output does: it cannot be renamed over, and replacing /dev/null by a file would break the
// machine. A block device, a folder or anything else is refused with a message and not touched.
#pragma once

#include <string>
#include <string_view>

namespace arvena::fileio {

// Replaces path with bytes. A regular file being replaced keeps its permission bits; a new file
// gets 0666 less the umask. On failure returns false and, when error is given, a text naming the
// step, the file and the system's reason ("cannot write /d/plan.arv: No space left on device").
// A device, pipe or socket gets the bytes as they are, without the rename and the flush to disk.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace arvena::fileio
