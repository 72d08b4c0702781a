// The files built into the program at build time (the source is made by resources/tools/embed_files.cpp):
// each with the name it is registered under below "XRC_resource/" in the memory file system.
#ifndef SETROVA_RESOURCES_EMBEDDED_FILE_TABLE_H
#define SETROVA_RESOURCES_EMBEDDED_FILE_TABLE_H

#include <cstddef>

struct EmbeddedFile {
    const char* name; // for example "KX2Res.h$bitmap_arrowup.bmp"
    const unsigned char* bytes;
    std::size_t size;
};

struct EmbeddedFileList {
    const EmbeddedFile* files;
    std::size_t count;

    const EmbeddedFile* begin() const { return files; }
    const EmbeddedFile* end() const { return files + count; }
};

EmbeddedFileList EmbeddedFiles();

#endif
