/* Resource table of the drawing tool's resource libraries (qdrawstd.dll, qdrawaku.dll,
 * qdraw_*.dll). Plain C so that any library can provide it.
 *
 * Every library exports QvGetResourceTable, returning a table that lives as long as the
 * library is loaded. Entries carry an integer identifier (name NULL) or a name (compared
 * without case, ASCII). Contents by type:
 *   QV_RT_BITMAP  a BMP file, or a device-independent bitmap without the file header
 *   QV_RT_CURSOR  a .cur file (the hot spot is read from it)
 *   QV_RT_ICON    a .ico file
 *   QV_RT_RCDATA  raw bytes; the pictures of image libraries are JPEG files
 *   QV_RT_JPEG    a JPEG file
 *
 * The libraries also export the catalogue functions below; a name buffer is 256 bytes that
 * receive a length-prefixed string (first byte the length, then up to 255 characters in
 * Windows-1252; UTF-8 is read too). */
#ifndef QV_RESOURCE_TABLE_H
#define QV_RESOURCE_TABLE_H

#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QV_RESOURCE_TABLE_MAGIC 0x54525651u /* "QVRT" in memory order */
#define QV_RESOURCE_TABLE_VERSION 1u
#define QV_RESOURCE_TABLE_EXPORT "QvGetResourceTable"

enum QvResourceType {
    QV_RT_CURSOR = 1,
    QV_RT_BITMAP = 2,
    QV_RT_ICON = 3,
    QV_RT_RCDATA = 10,
    QV_RT_JPEG = 256
};

typedef struct QvResourceEntry {
    uint32_t type;
    int32_t id;                /* used when name is NULL */
    const char* name;          /* NUL-terminated, at most 255 characters */
    const unsigned char* data; /* size bytes */
    uint32_t size;
} QvResourceEntry;

typedef struct QvResourceTable {
    uint32_t magic;     /* QV_RESOURCE_TABLE_MAGIC */
    uint16_t version;   /* QV_RESOURCE_TABLE_VERSION */
    uint16_t entrySize; /* sizeof(QvResourceEntry) */
    uint32_t entryCount;
    const QvResourceEntry* entries;
} QvResourceTable;

typedef const QvResourceTable* (*QvGetResourceTableFn)(void);

/* Catalogue exports: VerifyQVDraw, GetHeader (name buffer); GetResType, GetImgCount,
 * GetSymCount (no arguments); GetImgAlias, GetSymAlias (name buffer, number from 1). */
#if defined(_WIN32) && !defined(_WIN64)
#define QV_CALL __stdcall
#else
#define QV_CALL
#endif
#define QV_NAME_BUFFER_SIZE 256
/* A library is used only when VerifyQVDraw returns exactly this text. */
#define QV_VERIFY_TEXT "QUORVIKRITAR"
/* The image kind (GetResType) of the acupuncture charts; it enables the needle tools. */
#define QV_IMAGE_KIND_ACUPUNCTURE 2
typedef void(QV_CALL* QvNameFn)(unsigned char* buffer);
typedef void(QV_CALL* QvIndexedNameFn)(unsigned char* buffer, int32_t number);
typedef int32_t(QV_CALL* QvIntegerFn)(void);

/* Fills a name buffer, cutting the text at 255 bytes. */
static inline void qvWriteName(unsigned char* buffer, const char* text) {
    size_t length = strlen(text);
    if (length > QV_NAME_BUFFER_SIZE - 1)
        length = QV_NAME_BUFFER_SIZE - 1;
    buffer[0] = (unsigned char)length;
    memcpy(buffer + 1, text, length);
}

#ifdef __cplusplus
}
#endif

#endif
