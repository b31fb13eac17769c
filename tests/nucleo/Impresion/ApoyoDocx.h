/*
 * Unpacks a .docx held in memory into a map from entry name to bytes, and records a test failure,
 * with an empty map, when it is not a valid zip.
 */
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <zip.h>

// Every entry of a .docx by name.
inline std::map<std::string, std::string> Partes(const std::vector<uint8_t>& Docx)
{
    std::map<std::string, std::string> partes;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller, so Docx must outlive the open archive.
    zip_source* fuente = zip_source_buffer_create(Docx.data(), Docx.size(), 0, &error);
    zip* z = fuente ? zip_open_from_source(fuente, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!z) {
        // Opening takes over the source only when it succeeds; here it still has to be freed.
        zip_source_free(fuente);
        ADD_FAILURE() << "no es un zip";
        return partes;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        std::string bytes(static_cast<size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(f, bytes.data(), bytes.size()), static_cast<zip_int64_t>(st.size));
        zip_fclose(f);
        partes[st.name] = bytes;
    }
    zip_close(z);
    return partes;
}
