"""Sets the owner recorded in every entry of a zip archive to root (0:0).

libarchive, which cpack writes zips with, records the building user's uid
and gid in each entry's Unix extra field (0x7875, "ux"), so that the same
sources built by two users gave two archives. The field stays (unzip still
restores the modes and times), its ids become 0, and nothing else changes:
the archive is patched in place.
Usage: zip_owner_root.py ARCHIVE"""

import struct
import sys

UNIX_OWNER = 0x7875


def zero_owner(data, start, length):
    """Zeroes the ids of the ux subfields in data[start:start + length]."""
    at, end = start, start + length
    while at + 4 <= end:
        tag, size = struct.unpack_from("<HH", data, at)
        if tag == UNIX_OWNER:
            field = at + 4
            uid_size = data[field + 1]
            data[field + 2:field + 2 + uid_size] = bytes(uid_size)
            gid_at = field + 2 + uid_size
            gid_size = data[gid_at]
            data[gid_at + 1:gid_at + 1 + gid_size] = bytes(gid_size)
        at += 4 + size


def main(path):
    data = bytearray(open(path, "rb").read())
    end = data.rfind(b"PK\x05\x06")
    if end < 0:
        sys.exit(f"{path}: no end of central directory")
    count, size, offset = struct.unpack_from("<HII", data, end + 10)
    at = offset
    for _ in range(count):
        if data[at:at + 4] != b"PK\x01\x02":
            sys.exit(f"{path}: a broken central directory")
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, at + 28)
        local = struct.unpack_from("<I", data, at + 42)[0]
        zero_owner(data, at + 46 + name_length, extra_length)
        local_name, local_extra = struct.unpack_from("<HH", data, local + 26)
        zero_owner(data, local + 30 + local_name, local_extra)
        at += 46 + name_length + extra_length + comment_length
    open(path, "wb").write(data)


if __name__ == "__main__":
    main(sys.argv[1])
