# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the canary with one fault and passes only if the run fails with the sanitizer's report:
# cmake -DCANARY=<program> -DFAULT=<name> -DREPORT=<regex> -P ExpectReport.cmake
execute_process(COMMAND ${CANARY} ${FAULT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "'${FAULT}' ended cleanly: the sanitizer did not stop it\n${out}")
endif()
if(NOT out MATCHES "${REPORT}")
  message(FATAL_ERROR "'${FAULT}' failed (${rc}) without the report '${REPORT}'\n${out}")
endif()
