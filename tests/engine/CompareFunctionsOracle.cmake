# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the committed functions oracle is not what gen_decimal_oracle.py writes.
execute_process(COMMAND ${PYTHON} ${SCRIPT} functions ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gen_decimal_oracle.py failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${OUTPUT}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${COMMITTED} is out of date: run gen_decimal_oracle.py functions on it")
endif()
