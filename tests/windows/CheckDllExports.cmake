# Reads the DLL's export and import tables with objdump -p and fails unless the exports are
# exactly the host interface's names at their ordinals, undecorated, and every imported DLL is one
# of the system's own.
#
#   cmake -DOBJDUMP=i686-w64-mingw32-objdump -DDLL=tx2004CUdll.dll -P CheckDllExports.cmake

# ordinal:name, as the host interface fixes them; 21 and up are the library's additions.
set(expected
    1:GetRequiredCentralVersion 2:IsNULL 3:GetFieldPCharAll 4:GetFieldVal 5:GetFieldNum
    6:SetFieldVal 7:SetFieldNum 8:SetFieldVBLst 9:GetFieldVBLst 10:GetFieldVBString
    11:txDoCommand 12:GetVBVErrorLst 13:GetFieldVBChecked 14:FieldChecked 15:SetFieldCheckedEx
    16:SetFieldUnchecked 17:SetFieldChecked 18:SetFieldPCharStr 19:GetFieldPCharStr 20:SetFieldStr
    21:txGetField 22:txGetErrorList 23:txGetLastError 24:txSetMessageHandler)

# What a 32-bit Windows system provides itself (the C runtime msvcrt included).
set(system_dlls KERNEL32.dll USER32.dll VERSION.dll msvcrt.dll ADVAPI32.dll)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# The name table lists "[ n] name" lines after its heading, n counting from 0 in the address
# table, whose first entry has the ordinal base.
if(NOT dump MATCHES "Ordinal Base ([0-9]+)")
    message(FATAL_ERROR "${DLL} has no export table:\n${dump}")
endif()
set(base ${CMAKE_MATCH_1})
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table_start)
if(table_start EQUAL -1)
    message(FATAL_ERROR "${DLL} has no export name table:\n${dump}")
endif()
string(SUBSTRING "${dump}" ${table_start} -1 table)
string(FIND "${table}" "\n\n" table_end) # the table ends at the first empty line
string(SUBSTRING "${table}" 0 ${table_end} table)
string(REGEX MATCHALL "\n[ \t]*\\[ *[0-9]+\\] [^\n]+" rows "${table}")
set(actual)
foreach(row IN LISTS rows)
    if(row MATCHES "\\[ *([0-9]+)\\] ([^ \n]+)$")
        math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
        list(APPEND actual "${ordinal}:${CMAKE_MATCH_2}")
    endif()
endforeach()
list(SORT actual COMPARE NATURAL)
list(SORT expected COMPARE NATURAL)
if(NOT actual STREQUAL expected)
    string(REPLACE ";" "\n  " shown_actual "${actual}")
    string(REPLACE ";" "\n  " shown_expected "${expected}")
    message(FATAL_ERROR "The DLL's exports differ from the host interface.\n"
                        "Expected:\n  ${shown_expected}\nActual:\n  ${shown_actual}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    list(FIND system_dlls "${dll}" known)
    if(known EQUAL -1)
        message(FATAL_ERROR "${DLL} imports ${dll}, which is not one of the system's DLLs")
    endif()
endforeach()
list(LENGTH expected count)
message(STATUS "${count} exports at their ordinals; imports: ${imports}")
