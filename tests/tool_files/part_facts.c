/* Preprocessed with -mmcu=<part>: one line with the part's signature bytes,
   last FLASH and EEPROM addresses and SPM page size as avr-libc gives them
   (SPM_PAGESIZE stays as it is on parts without self-programming). */
#include <avr/io.h>
PART_FACTS SIGNATURE_0 SIGNATURE_1 SIGNATURE_2 FLASHEND E2END SPM_PAGESIZE
