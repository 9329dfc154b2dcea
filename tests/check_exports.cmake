# Fails when the library's dynamic symbol table holds anything but its API.
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(allowed
  "^RiravuDezazVersion(String|Number)$"
  "^(CNumericFormatter|CLengthFormatter|CAngleFormatter|ScaleFormatter)::"
  "^quorin::units::"
  "^(typeinfo for|typeinfo name for|vtable for) quorin::units::"
  "^quorin::utils::quorin_ustring::(Find|ReverseFind)\\(unsigned short\\) const$"
  "^quorin::utils::quorin_ustring::replace_all\\(unsigned short, unsigned short\\)$")
set(count 0)
set(bad "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  # "<address> <type> <name>"; version nodes such as "RiravuDezaz_26" have no name.
  string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" name "${line}")
  set(ok FALSE)
  foreach(pattern IN LISTS allowed)
    if(name MATCHES "${pattern}")
      set(ok TRUE)
      break()
    endif()
  endforeach()
  if(ok)
    math(EXPR count "${count} + 1")
  else()
    string(APPEND bad "  ${line}\n")
  endif()
endforeach()
if(NOT bad STREQUAL "")
  message(FATAL_ERROR "exported beyond the API:\n${bad}")
endif()
if(count LESS 3)
  message(FATAL_ERROR "the API is missing from the symbol table:\n${symbols}")
endif()
message(STATUS "${count} exported symbols, all of the API")
