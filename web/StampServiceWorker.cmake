# Writes the service worker into the site with the version of the files it
# keeps: a digest of them, so each build that changes any of them gets a store
# of its own and drops the older ones.
#   cmake -DTEMPLATE=web/page/service-worker.js -DSITE=build-web/site -P StampServiceWorker.cmake
set(digest "")
foreach(name index.html page.css loader.js cupcake-kitchen.js cupcake-kitchen.wasm
        cupcake-kitchen.data manifest.webmanifest icon-192.png icon-512.png)
  if(EXISTS ${SITE}/${name})
    file(SHA256 ${SITE}/${name} file_digest)
    string(APPEND digest ${file_digest})
  endif()
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING ${digest} 0 16 version)
file(READ ${TEMPLATE} worker)
string(REPLACE "@SITE_VERSION@" ${version} worker "${worker}")
file(WRITE ${SITE}/service-worker.js.new "${worker}")
file(COPY_FILE ${SITE}/service-worker.js.new ${SITE}/service-worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/service-worker.js.new)
