/*
 * The commands and result codes of txDoCommand of the CU client update form library, on their
 * own, so that the host contract can name them without declaring the exports: the workstation
 * never calls the library. tx2004CU.h includes this file and is installed beside it; a host
 * includes tx2004CU.h.
 */
#ifndef TX2004CU_CODES_H
#define TX2004CU_CODES_H

/* Result codes of txDoCommand. */
#define TX_DONE 0
#define TX_VEDIT_ERRORS (-1)    /* commands 2, 3: validation found V errors; no ELS file */
#define TX_HOST_OR_NO_FORM (-2) /* host too old (any command), or commands 2, 3, 5 without form */
#define TX_NULL_FILE_NAME (-3)  /* command 1, no name: null keeps an open form, blanks close it */
#define TX_UNKNOWN_COMMAND (-4) /* command not 1 to 5 */
#define TX_NOT_A_CU_FORM (-6)   /* command 1: the file is of another form type; it stays open */
#define TX_FAILED (-99)         /* an error without a code of its own: see txGetLastError */

/* Commands of txDoCommand. */
#define TX_OPEN 1
#define TX_VALIDATE 2
#define TX_VALIDATE_AND_WRITE_ELS 3
#define TX_CLOSE 4
#define TX_SAVE 5

#endif /* TX2004CU_CODES_H */
