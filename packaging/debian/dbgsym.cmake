# Run by CPack once the packages are built: the -dbgsym package CPack writes lists its files in
# md5sums under the absolute path of its staging folder, and carries no copyright nor changelog.
# It is opened and built again the way Debian's own dbgsym packages are: md5sums with the
# paths inside the package, and its documentation folder a link to the main package's.
foreach(paquet IN LISTS CPACK_PACKAGE_FILES)
    if(NOT paquet MATCHES "-dbgsym_.*\\.ddeb$")
        continue()
    endif()
    set(dossier "${paquet}.d")
    file(REMOVE_RECURSE "${dossier}")
    execute_process(COMMAND dpkg-deb -R "${paquet}" "${dossier}" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE fichiers RELATIVE "${dossier}" "${dossier}/usr/*")
    list(SORT fichiers)
    set(sommes "")
    foreach(f IN LISTS fichiers)
        if(NOT IS_SYMLINK "${dossier}/${f}" AND NOT IS_DIRECTORY "${dossier}/${f}")
            file(MD5 "${dossier}/${f}" somme)
            string(APPEND sommes "${somme}  ${f}\n")
        endif()
    endforeach()
    file(WRITE "${dossier}/DEBIAN/md5sums" "${sommes}")
    file(MAKE_DIRECTORY "${dossier}/usr/share/doc")
    file(CREATE_LINK varnel-budget "${dossier}/usr/share/doc/varnel-budget-dbgsym" SYMBOLIC)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b "${dossier}" "${paquet}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${dossier}")
endforeach()
