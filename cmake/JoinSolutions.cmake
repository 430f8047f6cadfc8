# cmake -DSOLUTIONS=DIR -DOUTPUT=FILE -P cmake/JoinSolutions.cmake
# One key script that starts the default level set from the title and plays every solution
# of DIR in turn: the page's example replay (index.html?speed=4&replay=solutions.txt).
file(GLOB solutions ${SOLUTIONS}/*.txt)
list(SORT solutions)
set(script "Enter\n+100 Enter\n")
foreach(solution IN LISTS solutions)
    file(READ ${solution} text)
    string(APPEND script "${text}\n")
endforeach()
file(WRITE ${OUTPUT}.new "${script}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
