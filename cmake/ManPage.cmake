# The manual page of sigfis, made from the program's own help so that it never says anything
# the program does not: the overview names the commands, each command's --help gives its
# description and options, and help2man turns that into roff. The sections help2man cannot
# know (synopsis, examples, signals, see also) come from packaging/sigfis.h2m.
#
#   cmake -DSIGFIS=<program> -DHELP2MAN=<help2man> -DINCLUDE=<.h2m> -DOUTPUT=<sigfis.1.gz>
#         -P cmake/ManPage.cmake

foreach(var SIGFIS HELP2MAN INCLUDE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake: ${var} not given")
  endif()
endforeach()

function(run_sigfis out)
  execute_process(COMMAND ${SIGFIS} ${ARGN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "sigfis ${ARGN} failed (${status}): ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_sigfis(overview --help)
run_sigfis(version --version)
string(STRIP "${version}" version)

# The overview without its usage lines (the synopsis says that), then one subsection per
# command: "sigfis export [opções]:" over its description, then its options.
string(FIND "${overview}" "\nComandos:\n" at)
math(EXPR at "${at} + 1")
string(SUBSTRING "${overview}" ${at} -1 help)
string(REGEX MATCHALL "\n  [a-z][a-z-]*  " command_lines "${overview}")
foreach(line IN LISTS command_lines)
  string(STRIP "${line}" command)
  run_sigfis(command_help ${command} --help)
  string(FIND "${command_help}" "\n" at)
  string(SUBSTRING "${command_help}" 0 ${at} usage)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${command_help}" ${at} -1 rest)
  # The usage line names the program as it was called; the page names it as it is installed.
  string(REPLACE "Uso: ${SIGFIS} " "sigfis " usage "${usage}")
  string(REPLACE "\nOpções:\n" "\n" rest "${rest}")
  string(REPLACE "\nArgumentos:\n" "\n" rest "${rest}")
  string(APPEND help "\n${usage}:\n  ${rest}")
endforeach()

# help2man asks a program for --help and --version: a stand-in named sigfis answers with the
# text put together above.
get_filename_component(work ${OUTPUT} DIRECTORY)
set(work ${work}/man-page-work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/help.txt "${help}")
file(WRITE ${work}/version.txt "${version}\n")
file(WRITE ${work}/sigfis
     "#!/bin/sh\nif [ \"$1\" = --version ]; then cat '${work}/version.txt'; "
     "else cat '${work}/help.txt'; fi\n")
file(CHMOD ${work}/sigfis PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

execute_process(
  COMMAND ${HELP2MAN} --locale=C.UTF-8 --no-info --section=1
          --include=${INCLUDE} --output=${work}/sigfis.1
          ${work}/sigfis
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed (${status}): ${errors}")
endif()

# help2man writes its own headings and date in English unless the Portuguese locale is
# installed; the page is Portuguese throughout (and not hyphenated: groff's patterns are
# English). The date honours SOURCE_DATE_EPOCH.
file(READ ${work}/sigfis.1 page)
string(TIMESTAMP date "%Y-%m-%d")
string(REGEX REPLACE "\n\\.TH [^\n]*\n"
       "\n.TH SIGFIS 1 \"${date}\" \"${version}\" \"Comandos do usuário\"\n.nh\n" page
       "${page}")
foreach(pair "NAME|NOME" "SYNOPSIS|SINOPSE" "DESCRIPTION|DESCRIÇÃO"
             "\"EXIT STATUS\"|\"STATUS DE SAÍDA\"" "SIGNALS|SINAIS" "FILES|ARQUIVOS"
             "EXAMPLES|EXEMPLOS" "\"SEE ALSO\"|\"VEJA TAMBÉM\"")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 english)
  list(GET pair 1 portuguese)
  string(REPLACE "\n.SH ${english}\n" "\n.SH ${portuguese}\n" page "${page}")
endforeach()
file(WRITE ${work}/sigfis.1 "${page}")

execute_process(COMMAND gzip -9nc ${work}/sigfis.1 OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed (${status})")
endif()
