# Checks that the compiler kept every term of a block, in each kernel named by
# KERNELS and at every order: the functions that form a group's terms
# (src/matrix/term_blocks_kernel.h), addGroupTerms<n, ...> and the
# addColumnTerms<n, ...> that it calls once for each of the three columns,
# add each term to a sum on its own and issue at least the multiplies of the
# code as written. A compiler that factors a block's sum of terms, h (t + t')
# for h t + h t', never forms those terms, and issues fewer of both. Prints
# the multiplies and the additions a term of each kernel and order.
#
#   cmake -DOBJDUMP=<objdump> -DOBJECTS=<object;...> -DKERNELS=<Name;...>
#         -DSOURCES=<dir> [-DPLAIN_ARRAYS=ON] -P kernel_multiplies.cmake
#
# PLAIN_ARRAYS says that the kernels hold their lanes in plain arrays
# (QUADRIXEL_STANDARD_LANES), which a compiler may keep in vector registers
# of four lanes or in general registers of one, never paired.
#
# Kernel <Name>'s object is the one compiled from term_blocks_<name>.cpp in
# SOURCES, whose LaneVector<WIDTH> gives the lanes of its groups. Lane
# multiplies and additions are counted as each target writes them, each
# instruction for the lanes it works on:
#   x86       pmulld and paddd (and their v forms) on all the 32-bit words of
#             their registers; pmuludq on two, the words that it multiplies,
#             and, in the paired lanes of SSE2 (a function that multiplies
#             with pmuludq, but for plain arrays), the paddd beside it on two
#             as well; imul, add and lea of two registers into a 32-bit
#             general register or memory on one (imull, addl and leal as
#             LLVM's objdump writes them);
#   aarch64   mul, mla and add on .4s, four lanes; mla counts as both;
#   others    one lane for each multiply (arm mul and mla, riscv64 mul and
#             mulw, s390x ms, msr, msy, msrk and msrkc) and each addition
#             (arm add, adds and mla, riscv64 add and addw, s390x a, ar, ay,
#             ark, al, alr, aly and alrk) of registers, not of an immediate
#             or the stack.
cmake_minimum_required(VERSION 3.25)

if(NOT OBJDUMP OR NOT OBJECTS OR NOT KERNELS OR NOT SOURCES)
  message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DOBJECTS=<object;...> "
                      "-DKERNELS=<Name;...> -DSOURCES=<dir> -P kernel_multiplies.cmake")
endif()

# The terms of a block of order n in one lane, n (n - 1) (n - 2): three rows
# r1 < r2 < r3 for columns 1, 2 and 3, in any of their six orders.
function(terms_of n out)
  math(EXPR terms "${n} * (${n} - 1) * (${n} - 2)")
  set(${out} ${terms} PARENT_SCOPE)
endfunction()

# The multiplies of one lane's block of order n as the code is written. With
# C(k) = k (k - 1) / 2: for each of the three columns, C(n - 2) + n - 3 for
# its tails, 2 C(n - 2) - 2 for its heads (there is none where r2 is n - 1,
# and those of rows 1 and 2 are the pairs themselves) and one for each of
# its n (n - 1) (n - 2) / 3 terms; for the block, C(n - 2) - 1 for the spans
# and n - 4 each for the rows above r1 and below r3.
function(multiplies_of n out)
  terms_of(${n} terms)
  math(EXPR c2 "(${n} - 2) * (${n} - 3) / 2")
  math(EXPR column "${c2} + ${n} - 3 + 2 * ${c2} - 2 + ${terms} / 3")
  math(EXPR block "3 * ${column} + ${c2} - 1 + 2 * (${n} - 4)")
  set(${out} ${block} PARENT_SCOPE)
endfunction()

# Sets ${out} to "<whole>.<three decimals>" of numerator / denominator.
function(ratio numerator denominator out)
  math(EXPR thousandths "(${numerator} * 1000 + ${denominator} / 2) / ${denominator}")
  math(EXPR whole "${thousandths} / 1000")
  math(EXPR fraction "${thousandths} % 1000 + 1000")
  string(SUBSTRING "${fraction}" 1 3 fraction)
  set(${out} "${whole}.${fraction}" PARENT_SCOPE)
endfunction()

# Sets multiplied and added to the lanes that one instruction of `arch`
# multiplies and adds, from its mnemonic and operands; `paired` is ON in a
# function whose lanes are paired.
function(count_instruction mnemonic operands)
  set(multiplied 0)
  set(added 0)
  if(arch STREQUAL "x86")
    set(words 1)
    if(operands MATCHES "%zmm")
      set(words 16)
    elseif(operands MATCHES "%ymm")
      set(words 8)
    elseif(operands MATCHES "%xmm")
      set(words 4)
      if(paired)
        set(words 2)
      endif()
    endif()
    if(mnemonic MATCHES "^v?pmulld$")
      set(multiplied ${words})
    elseif(mnemonic STREQUAL "pmuludq")
      set(multiplied 2)
    elseif(mnemonic MATCHES "^v?paddd$")
      set(added ${words})
    elseif(NOT operands MATCHES "[$]" AND NOT operands MATCHES "%r([a-z]+|[0-9]+)$")
      if(mnemonic MATCHES "^imull?$")
        set(multiplied 1)
      elseif(mnemonic MATCHES "^addl?$" OR
             (mnemonic MATCHES "^leal?$" AND
              operands MATCHES "^(0x0)?\\(%[a-z0-9]+, ?%[a-z0-9]+(, ?1)?\\),"))
        set(added 1)
      endif()
    endif()
  elseif((arch STREQUAL "aarch64" AND operands MATCHES "\\.4s") OR
         (arch STREQUAL "scalar" AND NOT operands MATCHES "#|sp|pc"))
    set(lanes 1)
    if(arch STREQUAL "aarch64")
      set(lanes 4)
    endif()
    if(mnemonic MATCHES "^(mul|mla|mulw|ms|msr|msy|msrk|msrkc)$")
      set(multiplied ${lanes})
    endif()
    if(mnemonic MATCHES "^(add|adds|mla|addw|a|ar|ay|ark|al|alr|aly|alrk)$")
      set(added ${lanes})
    endif()
  endif()
  set(multiplied ${multiplied} PARENT_SCOPE)
  set(added ${added} PARENT_SCOPE)
endfunction()

set(failures "")
set(checked "")
foreach(object IN LISTS OBJECTS)
  get_filename_component(file "${object}" NAME)
  set(kernel "")
  foreach(name IN LISTS KERNELS)
    string(TOLOWER "${name}" source)
    if(file MATCHES "^term_blocks_${source}\\.cpp\\.(o|obj)$")
      set(kernel "${name}")
      file(READ "${SOURCES}/term_blocks_${source}.cpp" text)
      if(NOT text MATCHES "LaneVector<([0-9]+)>")
        message(FATAL_ERROR "term_blocks_${source}.cpp names no LaneVector<WIDTH>")
      endif()
      set(width "${CMAKE_MATCH_1}")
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
  if(listing MATCHES "file format [a-z0-9]+-(x86-64|i386)")
    set(arch x86)
  elseif(listing MATCHES "file format elf64-littleaarch64")
    set(arch aarch64)
  elseif(listing MATCHES "file format [a-z0-9]+-(littlearm|littleriscv|s390)")
    set(arch scalar)
  else()
    message(FATAL_ERROR "${file}: an instruction set that this check cannot read")
  endif()
  # The listing is a function per paragraph: "<address> <name>:" and its
  # lines "  <address>:\t<instruction>\t<operands>". Each function's
  # instructions are read twice: first whether it multiplies with pmuludq,
  # then to count.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(n RANGE 6 12)
    foreach(part group column)
      set(${part}_${n}_seen 0)
      set(${part}_${n}_multiplied 0)
      set(${part}_${n}_added 0)
    endforeach()
  endforeach()
  set(part "")
  set(body "")
  foreach(line IN LISTS lines "0 <end>:")
    if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
      set(function "${CMAKE_MATCH_1}")
      if(part)
        set(paired OFF)
        if(body MATCHES "(^|;)pmuludq" AND NOT PLAIN_ARRAYS)
          set(paired ON)
        endif()
        math(EXPR ${part}_${order}_seen "${${part}_${order}_seen} + 1")
        foreach(instruction IN LISTS body)
          if(instruction MATCHES "^[ \t]*([a-z0-9]+)[ \t]*(.*)$")
            count_instruction("${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
            math(EXPR ${part}_${order}_multiplied "${${part}_${order}_multiplied} + ${multiplied}")
            math(EXPR ${part}_${order}_added "${${part}_${order}_added} + ${added}")
          endif()
        endforeach()
      endif()
      set(part "")
      set(body "")
      if(function MATCHES "add(Group|Column)Terms<([0-9]+), ")
        string(TOLOWER "${CMAKE_MATCH_1}" part)
        set(order "${CMAKE_MATCH_2}")
      endif()
      continue()
    endif()
    if(part AND line MATCHES "^ *[0-9a-f]+:[ \t]+(.*)$")
      list(APPEND body "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  foreach(n RANGE 6 12)
    if(NOT group_${n}_seen EQUAL 1 OR NOT column_${n}_seen EQUAL 1)
      string(APPEND failures "\n  ${file}: order ${n} has ${group_${n}_seen} functions "
             "addGroupTerms and ${column_${n}_seen} addColumnTerms, not one each")
      continue()
    endif()
    terms_of(${n} terms)
    multiplies_of(${n} written)
    math(EXPR lane_terms "${terms} * ${width}")
    math(EXPR multiplied "${group_${n}_multiplied} + 3 * ${column_${n}_multiplied}")
    math(EXPR added "${group_${n}_added} + 3 * ${column_${n}_added}")
    ratio(${multiplied} ${lane_terms} multiplies)
    ratio(${added} ${lane_terms} additions)
    message(STATUS "${kernel} order ${n}: ${multiplies} multiplies and ${additions} "
                   "additions a term")
    math(EXPR needed "${written} * ${width}")
    if(added LESS lane_terms OR multiplied LESS needed)
      string(APPEND failures "\n  ${file}: order ${n} has ${added} lane additions and "
             "${multiplied} lane multiplies, not ${lane_terms} and ${needed}")
    endif()
  endforeach()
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
message(STATUS "Every term is formed in the kernels ${names}")
