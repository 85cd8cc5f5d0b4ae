kernsel /nonexistent/file < ../../examples/classic.txt
