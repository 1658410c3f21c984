// The fixed table of the record-file service's error texts, codes 0 to 73.
#include <array>
#include <string_view>

#include "services/records/record_file.h"

namespace zt {
namespace {

// Codes the system leaves free are worded for what this storage can report.
constexpr std::array<std::string_view, 74> kErrorTexts = {
    "",                                  // 0
    "INVALID FUNCTION NUMBER",           // 1
    "FILE NOT FOUND",                    // 2
    "PATH NOT FOUND",                    // 3
    "TOO MANY OPEN FILES",               // 4
    "ACCESS DENIED",                     // 5
    "INVALID HANDLE",                    // 6
    "MEMORY CORRUPTED",                  // 7
    "INSUFFICIENT MEMORY",               // 8
    "INVALID MEMORY BLOCK ADDRESS",      // 9
    "INVALID ENVIRONMENT",               // 10
    "INVALID FORMAT",                    // 11
    "INVALID ACCESS CODE",               // 12
    "INVALID DATA",                      // 13
    "UNKNOWN DOS ERROR",                 // 14
    "INVALID DRIVE",                     // 15
    "CAN'T DELETE CURRENT DIRECTORY",    // 16
    "NOT SAME DEVICE",                   // 17
    "NO MORE FILES",                     // 18
    "MODULE NOT FOUND",                  // 19
    "PROCEDURE OR FUNCTION NOT FOUND",   // 20
    "SUBSCRIPT OUT OF RANGE",            // 21
    "INCORRECT NUMBER OF PARAMETERS",    // 22
    "DISK FULL",                         // 23
    "DISK I/O ERROR",                    // 24
    "FILE TOO LARGE",                    // 25
    "FLOATING POINT EXCEPTION ERROR",    // 26
    "DATA FILE DOES NOT MATCH PROGRAM",  // 27
    "BROKEN LINK",                       // 28
    "CANNOT REPLACE FILE",               // 29
    "ENTRY NOT FOUND",                   // 30
    "ENTRY NOT AVAILABLE",               // 31
    "FILE IS ALREADY LOCKED",            // 32
    "RECORD NOT AVAILABLE",              // 33
    "END OF FILE",                       // 34
    "RECORD NOT FOUND",                  // 35
    "INVALID DATA FILE",                 // 36
    "FILE NOT OPEN",                     // 37
    "INVALID KEY FILE",                  // 38
    "TOO MANY KEYS",                     // 39
    "CREATES DUPLICATE KEY",             // 40
    "RECORD CHANGED ON DISK",            // 41
    "INVALID KEY DECLARATION",           // 42
    "RECORD IS ALREADY HELD",            // 43
    "RECORD TOO LARGE",                  // 44
    "INVALID FILENAME",                  // 45
    "KEY FILE MUST BE REBUILT",          // 46
    "INVALID RECORD DECLARATION",        // 47
    "INVALID RECORD NUMBER",             // 48
    "MEMO TOO LONG",                     // 49
    "DATA FILE DAMAGED",                 // 50
    "FILE ALREADY OPEN",                 // 51
    "CANNOT CREATE TEMPORARY FILE",      // 52
    "CANNOT REMOVE FILE",                // 53
    "NO CREATE ATTRIBUTE",               // 54
    "FILE MUST BE SHARED",               // 55
    "KEY AND FILE MISMATCH",             // 56
    "INVALID FIELD",                     // 57
    "NO OPEN SCREEN",                    // 58
    "DATA FILE ERROR",                   // 59
    "INVALID MEMO FILE",                 // 60
    "MEMO AND DATA FILE MISMATCH",       // 61
    "OPERATION INTERRUPTED",             // 62
    "EXCLUSIVE ACCESS REQUIRED",         // 63
    "SHARING VIOLATION",                 // 64
    "FILE NAME TOO LONG",                // 65
    "INVALID FILE EXTENSION",            // 66
    "FILE OPENED READ-ONLY",             // 67
    "VIRTUAL MEMORY ERROR",              // 68
    "NORMAL END OF PROGRAM",             // 69
    "USER ABORTED BY CONTROL BREAK",     // 70
    "CRITICAL ERROR ABORT",              // 71
    "RUN TIME HALT",                     // 72
    "MEMO FILE NOT FOUND",               // 73
};

}  // namespace

// The code is used as the array index, so a text's place in the table is its code. Dropping or
// inserting a line would shift every later text by one, and a table with fewer than 74 texts would
// still compile, the last codes then giving an empty text. RecordFile::error_text() passes the
// code of the last operation straight in, so any int is accepted and gets an answer. The returned
// view points at a string literal, which lives for the whole run, so a caller may keep it.
std::string_view record_error_text(int code) {
  // Negative codes and codes from 74 up get the fallback text: 73 gives MEMO FILE NOT FOUND, while
  // 74 and -1 give UNKNOWN ERROR. The bound is the table's own size, so it follows when texts are
  // added. The cast keeps the comparison between signed numbers, as size() is unsigned.
  if (code < 0 || code >= static_cast<int>(kErrorTexts.size())) return "UNKNOWN ERROR";
  // The index is unchecked here and relies on the test above. Code 46 gives KEY FILE MUST BE
  // REBUILT; code 0 gives an empty view, so showing the text after a successful operation shows
  // nothing.
  return kErrorTexts[code];
}

}  // namespace zt
