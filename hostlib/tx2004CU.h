/*
 * The CU client update form library: read and write one client's CU form by field number,
 * validate it with the ATO's edits and write the ELS file, without a window.
 *
 * A conversation: txDoCommand(1, path) opens the form file (a missing file starts an empty
 * form); the field exports read and write fields by number; txDoCommand(2) validates and
 * txDoCommand(3) validates and writes the ".ELS" file beside the form file; txDoCommand(5) saves;
 * txDoCommand(4) closes. One form is open at a time per process; call from one thread at a time.
 *
 * Errors: no export ever lets an error escape into the host. A failed call returns its failure
 * value (txDoCommand -99, pointers NULL, numbers 0) and records the error; txGetLastError gives
 * "Class: message" of the last failed call, for example
 * "EDataFileNotInit: Form object has not been created" when no form is open. Every export clears
 * the last error on entry.
 *
 * Text is single-byte (Windows-1252), zero-terminated where a pointer is passed.
 */
#ifndef TX2004CU_H
#define TX2004CU_H

#include <stdint.h>

/* The commands and result codes of txDoCommand (TX_OPEN, TX_DONE, ...). */
#include "tx2004CUCodes.h"

#if defined(_WIN32) && !defined(_WIN64)
#define TXAPI __stdcall
#else
#define TXAPI
#endif

/* On Windows the module-definition file exports the functions, undecorated and at fixed
   ordinals; a dllexport here would add the decorated names as well. */
#if defined(TX2004CU_BUILDING) && !defined(_WIN32)
#define TXEXPORT __attribute__((visibility("default")))
#else
#define TXEXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Fields, by number (0 to 76 for the CU form). */
TXEXPORT char* TXAPI GetFieldPCharStr(int32_t FieldNo); /* copy of at most 255 characters */
TXEXPORT char* TXAPI GetFieldPCharAll(int32_t FieldNo); /* copy of at most 65535 characters */
/* Copies the value and a zero to *Buffer (room is the caller's duty); returns its length. */
TXEXPORT int32_t TXAPI GetFieldVBString(int32_t FieldNo, char** Buffer);
TXEXPORT int32_t TXAPI GetFieldNum(int32_t FieldNo);                  /* 0 when not an integer */
TXEXPORT double TXAPI GetFieldVal(int32_t FieldNo, int32_t Reserved); /* 0 when not a number */
TXEXPORT uint8_t TXAPI IsNULL(int32_t FieldNo);                       /* 1 when empty */
TXEXPORT uint8_t TXAPI FieldChecked(int32_t FieldNo);                 /* 1 when exactly "Y" */
TXEXPORT int32_t TXAPI GetFieldVBChecked(int32_t FieldNo); /* -1 when exactly "Y", else 0 */
/* Value points at the first character of a counted text: its 32-bit length stands in the four
   bytes before it. NULL stores empty text. */
TXEXPORT void TXAPI SetFieldStr(int32_t FieldNo, const char* Value, int32_t Reserved);
TXEXPORT void TXAPI SetFieldPCharStr(int32_t FieldNo, const char* Value);
TXEXPORT void TXAPI SetFieldNum(int32_t FieldNo, int32_t Number, int32_t Reserved);
TXEXPORT void TXAPI SetFieldVal(int32_t FieldNo, double Number, int32_t Reserved);
TXEXPORT void TXAPI SetFieldChecked(int32_t FieldNo);                    /* "Y" */
TXEXPORT void TXAPI SetFieldUnchecked(int32_t FieldNo);                  /* "N" */
TXEXPORT void TXAPI SetFieldCheckedEx(int32_t FieldNo, int32_t Checked); /* low byte != 0: "Y" */

/* Every V error and note of the open form, each line followed by CR LF, copied with a zero to
 *Buffer (room is the caller's duty); returns the text's length. */
TXEXPORT int32_t TXAPI GetVBVErrorLst(char** Buffer);
/* Not supported by the CU form: they tell the user so. */
TXEXPORT int32_t TXAPI GetFieldVBLst(int32_t Reserved1, int32_t Reserved2);
TXEXPORT int32_t TXAPI SetFieldVBLst(int32_t Reserved1, int32_t Reserved2);

/* Commands: returns one of the result codes above. */
TXEXPORT int32_t TXAPI txDoCommand(int32_t Command, const char* FileName, int32_t Reserved);
/* Writes 8 bytes to Buffer: the length 7, then "1.4.2.0", the host version required. */
TXEXPORT char* TXAPI GetRequiredCentralVersion(char* Buffer);

/* Bounded copies for hosts that pass their buffer's size: at most Size - 1 bytes and a zero are
   copied; the full length is returned (0 and the last error set on failure). */
TXEXPORT int32_t TXAPI txGetField(int32_t FieldNo, char* Buffer, int32_t Size);
TXEXPORT int32_t TXAPI txGetErrorList(char* Buffer, int32_t Size);

/* "Class: message" of the last failed call, bounded as above; 0 when the last call succeeded. */
TXEXPORT int32_t TXAPI txGetLastError(char* Buffer, int32_t Size);
/* Messages for the user (the host version message, the unsupported calls) go to Handler, which
   should show them and return when the user has read them; with none they go to a message box
   on Windows and to standard error elsewhere. NULL restores that. On 32-bit Windows the handler,
   like every export, uses the stdcall convention. */
typedef void(TXAPI* TxMessageHandler)(const char* Text, const char* Caption);
TXEXPORT void TXAPI txSetMessageHandler(TxMessageHandler Handler);

#ifdef __cplusplus
}
#endif

#endif /* TX2004CU_H */
