#pragma once
// Checked binary input and output for the program's own files (options files and saved games):
// little-endian fields, one at a time, each read or write answering whether it was complete.
// The files themselves are opened and written by the platform's helpers, included here.
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QIODevice>

#include <cstdint>

bool ReadBytes(QIODevice& file, void* data, qint64 size);
bool ReadInt32(QIODevice& file, std::int32_t& value);
bool ReadUInt32(QIODevice& file, std::uint32_t& value);
// One byte: false for 0, true for anything else.
bool ReadBool(QIODevice& file, bool& value);
bool ReadChar(QIODevice& file, char& value);

bool WriteBytes(QIODevice& file, const void* data, qint64 size);
bool WriteInt32(QIODevice& file, std::int32_t value);
bool WriteUInt32(QIODevice& file, std::uint32_t value);
// One byte, 0 or 1.
bool WriteBool(QIODevice& file, bool value);
bool WriteChar(QIODevice& file, char value);
