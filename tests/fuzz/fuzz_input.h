// The fuzz targets' input as a descriptor read in blocks of 4096 bytes, so
// that tokens meet the end of a full buffer as often as anywhere else.
#pragma once

#include "reader/RM_input.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

// Opens the bytes as the input; returns the descriptor to close after
// input_close, or -1 (and leaves the input empty) when it cannot.
inline int open_fuzz_input(Input& in, const std::uint8_t* data, std::size_t size) {
    int fd = memfd_create("fuzz", 0);
    if (fd < 0) {
        input_from_string(in, "");
        return -1;
    }
    for (std::size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    input_fd(in, fd, 4096);
    return fd;
}
