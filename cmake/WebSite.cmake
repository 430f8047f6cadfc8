# cmake -DSITE=DIR -DFILES=a|b|... -DTEMPLATE=web/sw.js -P cmake/WebSite.cmake
# Finishes the web build's site in DIR: the service worker (sw.js, from TEMPLATE) with the
# list of the site's files and a digest of their contents, so that every new build is a new
# service worker; the list of the site's files (site-files.txt); and FILE.gz beside every
# file that compresses, for servers that send precompressed files.
string(REPLACE "|" ";" FILES "${FILES}")
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
    list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 BUILD "${digests}")
string(SUBSTRING ${BUILD} 0 16 BUILD)
list(JOIN quoted ", " FILE_LIST)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

set(site_files ${FILES} sw.js)
list(JOIN site_files "\n" listing)
file(WRITE ${SITE}/site-files.txt "${listing}\n")
foreach(file IN LISTS site_files)
    if(NOT file MATCHES "\\.png$")
        execute_process(COMMAND gzip -9 -n -k -f ${SITE}/${file} RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "gzip ${file} failed")
        endif()
    endif()
endforeach()
