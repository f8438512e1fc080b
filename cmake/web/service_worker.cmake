# Writes the page's service worker from its source (cmake -P): the names of the files it keeps,
# each with the start of its SHA-256, and a hash of them all that names its cache, so that any
# change of a file is a new worker to the browser.
#   cmake -DSITE=DIR -DSOURCE=FILE -DOUTPUT=FILE -DKEPT=A,B,.. -P ...

# A JSON object of the files named in `names` (comma-separated): name to hash.
function(hashed_files names out)
    string(REPLACE "," ";" names "${names}")
    set(entries)
    foreach(name IN LISTS names)
        file(SHA256 ${SITE}/${name} hash)
        string(SUBSTRING ${hash} 0 16 hash)
        list(APPEND entries "\"${name}\":\"${hash}\"")
    endforeach()
    list(JOIN entries "," entries)
    set(${out} "{${entries}}" PARENT_SCOPE)
endfunction()

hashed_files("${KEPT}" TRAJEK_KEPT)
string(SHA256 TRAJEK_BUILD_HASH "${TRAJEK_KEPT}")
string(SUBSTRING ${TRAJEK_BUILD_HASH} 0 16 TRAJEK_BUILD_HASH)
configure_file(${SOURCE} ${OUTPUT} @ONLY)
