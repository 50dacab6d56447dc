"""GetFilterInfo through the shared library from Python's ctypes, as a host
written in another language would call it."""
import ctypes
import struct
import sys

library = ctypes.CDLL(sys.argv[1])
library.GetFilterInfo.argtypes = [ctypes.c_void_p]
library.GetFilterInfo.restype = None


def call(size):
    buffer = ctypes.create_string_buffer(b"\xab" * 128, 128)
    struct.pack_into("<I", buffer, 0, size)
    library.GetFilterInfo(buffer)
    return buffer.raw


record = call(100)
assert struct.unpack_from("<IIII", record, 0) == (56, 900, 1800, 1), record[:16]
assert struct.unpack_from("<H", record, 22)[0] == 47
assert record[56:] == b"\xab" * 72

record = call(20)
assert struct.unpack_from("<IIII", record, 0) == (20, 900, 1800, 1)
assert record[20:] == b"\xab" * 108

record = call(3)
assert record[4:] == b"\xab" * 124
library.GetFilterInfo(None)
print("GetFilterInfo ok")
