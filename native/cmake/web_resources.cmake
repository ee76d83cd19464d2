# Generates the C source of the GResource bundle that embeds the built workbench.
# Called as: cmake -DWEB_DIR=... -DOUT_DIR=... -DCOMPILER=glib-compile-resources -P web_resources.cmake
# Without a built workbench the bundle holds a page that says so, so the service and its tests
# still build.
set(src_dir "${WEB_DIR}")
if(NOT EXISTS "${WEB_DIR}/index.html")
  set(src_dir "${OUT_DIR}/web_placeholder")
  file(MAKE_DIRECTORY "${src_dir}")
  file(WRITE "${src_dir}/index.html"
       "<!doctype html><title>Plovex</title><p>The workbench has not been built (run make build).</p>\n")
endif()
file(GLOB_RECURSE files RELATIVE "${src_dir}" "${src_dir}/*")
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/plovex/web\">\n")
foreach(f ${files})
  string(REPLACE "&" "&amp;" esc "${f}")
  if(f MATCHES "\\.(png|jpg|jpeg|woff2)$")
    string(APPEND xml "    <file>${esc}</file>\n")
  else()
    string(APPEND xml "    <file compressed=\"true\">${esc}</file>\n")
  endif()
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE "${OUT_DIR}/web_resources.xml" "${xml}")
execute_process(
  COMMAND "${COMPILER}" --sourcedir=${src_dir} --generate-source --c-name plovex_web
          --target=${OUT_DIR}/web_resources.c ${OUT_DIR}/web_resources.xml
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "glib-compile-resources failed")
endif()
