# Warnings for the project's own code. Everything compiled here is ours: OpenCASCADE, GTK, WebKit
# and GoogleTest come in as SYSTEM include directories (imported targets are SYSTEM by default), so
# their headers never warn and -Werror never fails on them.
#
# PLOVEX_WERROR turns every warning into an error. It is ON by default where CI is set in the
# environment at configure time (CI runs, and scripts/test's own configurations), so that the
# count of warnings stays at zero; a developer's build only shows them.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(PLOVEX_WERROR_DEFAULT ON)
else()
  set(PLOVEX_WERROR_DEFAULT OFF)
endif()
option(PLOVEX_WERROR "Treat warnings in the project's own code as errors" ${PLOVEX_WERROR_DEFAULT})

add_compile_options(-Wall -Wextra)
if(PLOVEX_WERROR)
  add_compile_options(-Werror)
endif()
