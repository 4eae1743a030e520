/* Linked to the library rather than loading it: opens a form, validates it and names the client. */
#include <stdio.h>
#include <tx2004CU.h>

int main(int argc, char** argv) {
    char text[256];
    if (argc != 2 || txDoCommand(TX_OPEN, argv[1], 0) != TX_DONE) {
        txGetLastError(text, sizeof text);
        fprintf(stderr, "consumer: cannot open the form: %s\n", text);
        return 2;
    }
    int32_t result = txDoCommand(TX_VALIDATE, NULL, 0);
    txGetField(7, text, sizeof text);
    printf("%s: %s\n", text, result == TX_DONE ? "passes validation" : "has V errors");
    return txDoCommand(TX_CLOSE, NULL, 0) == TX_DONE ? 0 : 1;
}
