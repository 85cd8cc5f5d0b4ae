# A file argument is the input; one that cannot be opened ends with the path
# and the reason, before anything is written.
kernsel /nonexistent/file
