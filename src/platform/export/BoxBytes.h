#pragma once
// Big-endian byte helpers for building and patching ISO base media boxes.

#include <QByteArray>
#include <cstdint>

namespace tagmoor::media::boxbytes {

void putU8(QByteArray &out, uint8_t v);
void putU16(QByteArray &out, uint16_t v);
void putU24(QByteArray &out, uint32_t v);
void putU32(QByteArray &out, uint32_t v);
void putU64(QByteArray &out, uint64_t v);
// Reads from data at pos; the caller has checked that the bytes exist.
uint16_t getU16(const char *p);
uint32_t getU32(const char *p);
uint64_t getU64(const char *p);
void setU32(char *p, uint32_t v);
void setU64(char *p, uint64_t v);

// A box with a 32-bit size (64-bit when the payload needs it).
QByteArray box(const QByteArray &type, const QByteArray &payload);
// A full box: version and flags before the payload.
QByteArray fullBox(const QByteArray &type, uint8_t version, uint32_t flags, const QByteArray &payload);
// ISO 639-2/T code packed into 15 bits ("und" for an empty or malformed code).
uint16_t packLanguage(const QString &isoCode);

} // namespace tagmoor::media::boxbytes
