# Runs the fuzzer for SECONDS on a working copy of the seed corpus, so that the
# checked-in seeds never change. Fails when the fuzzer finds a crash, a leak or a hang.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -max_len=4096 -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/
          ${WORK}/corpus
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${out}")
message("${runs}")
if(NOT result EQUAL 0)
  message("${out}")
  message(FATAL_ERROR "the fuzzer failed (exit ${result}); see the artifacts in ${WORK}/artifacts")
endif()
