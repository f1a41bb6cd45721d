# Checks that the compiler kept every term of a block: in each kernel named
# by KERNELS, the function that forms a block's terms at order 12,
# formBlockTerms<12, ...> (src/matrix/term_blocks_kernel.h), adds each term
# to a sum on its own and forms it with its own multiplies. A compiler that
# factors the block's sum of terms, w (b + f b') for w b + w f b', never
# forms those terms, and issues fewer of both.
#
#   cmake -DOBJDUMP=<objdump> -DOBJECTS=<object;...> -DKERNELS=<Name;...> -P kernel_multiplies.cmake
#
# Kernel <Name>'s object is the one compiled from term_blocks_<name>.cpp.
# Lane multiplies and additions are counted as x86 (pmulld, paddd) and
# aarch64 (mul, mla and add on .4s) write them: mla, a multiply and an
# addition, counts as both. The kernels named must have a one-instruction
# 32-bit lane multiply.
cmake_minimum_required(VERSION 3.25)

if(NOT OBJDUMP OR NOT OBJECTS OR NOT KERNELS)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DOBJECTS=<object;...> "
                      "-DKERNELS=<Name;...> -P kernel_multiplies.cmake")
endif()

# A block of order 12 has 132 terms in a lane: 66 pairs of rows lo < hi,
# 11 + 10 + ... + 1, with columns 1 and 2 in either order. Each term is one
# multiply of the product of the rows down to hi - 1 by the product from hi
# on, and one addition; for each of the 55 pairs with hi < 12 and each
# order, the product down to hi - 1 grows by row hi, one multiply more. So
# at least 132 additions and 242 multiplies. The other products (of the
# rows above lo, and from hi on) may be shared as a compiler sees fit.
set(terms 132)
set(multiplies_needed 242)
set(failures "")
set(checked "")

# Adds to `failures` where the function just read forms fewer.
macro(check_function)
  if(reading)
    if(adds LESS terms OR multiplies LESS multiplies_needed)
      string(APPEND failures "\n  ${file}: ${function} has ${adds} additions and "
             "${multiplies} multiplies, not ${terms} and ${multiplies_needed}")
    endif()
  endif()
endmacro()

foreach(object IN LISTS OBJECTS)
  get_filename_component(file "${object}" NAME)
  set(kernel "")
  foreach(name IN LISTS KERNELS)
    string(TOLOWER "${name}" source)
    if(file MATCHES "^term_blocks_${source}\\.cpp\\.(o|obj)$")
      set(kernel "${name}")
    endif()
  endforeach()
  if(NOT kernel)
    continue()
  endif()
  execute_process(COMMAND "${OBJDUMP}" -d -C --no-show-raw-insn "${object}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} failed on ${object}: ${errors}")
  endif()
  # The listing is a function per paragraph: "<address> <name>:" and its
  # lines "  <address>:\t<instruction>".
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(functions 0)
  set(reading OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
      check_function()
      set(function "${CMAKE_MATCH_1}")
      set(reading OFF)
      if(function MATCHES "formBlockTerms<12, ")
        math(EXPR functions "${functions} + 1")
        set(reading ON)
        set(adds 0)
        set(multiplies 0)
      endif()
      continue()
    endif()
    if(NOT reading OR NOT line MATCHES "^ *[0-9a-f]+:[ \t]+([a-z0-9]+)[ \t]+(.*)$")
      continue()
    endif()
    set(mnemonic "${CMAKE_MATCH_1}")
    set(operands "${CMAKE_MATCH_2}")
    if(mnemonic MATCHES "^v?pmulld$" OR
       (mnemonic MATCHES "^(mul|mla)$" AND operands MATCHES "\\.4s"))
      math(EXPR multiplies "${multiplies} + 1")
    endif()
    if(mnemonic MATCHES "^v?paddd$" OR
       (mnemonic MATCHES "^(add|mla)$" AND operands MATCHES "\\.4s"))
      math(EXPR adds "${adds} + 1")
    endif()
  endforeach()
  check_function()
  if(functions EQUAL 0)
    string(APPEND failures "\n  ${file}: no function that forms the terms of order 12")
  endif()
  list(APPEND checked "${kernel}")
endforeach()

foreach(name IN LISTS KERNELS)
  if(NOT name IN_LIST checked)
    string(APPEND failures "\n  no object of kernel ${name}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the kernels do not form every term:${failures}")
endif()
list(JOIN checked ", " names)
message(STATUS "Every term of order 12 is formed in the kernels ${names}")
