// Everything that prints a matrix: the dispatcher over the print modes, the
// matrix numbers, plain-text tables, the stream writer and the LaTeX writer.
#pragma once

#include "RM.h"

#include <cstdio>
#include <string>

// Print counters and singlematrix: module state, reloaded by every printmat.
extern int pnegno, pordno, pdesno, pmatno, pboxno;
extern int pmatplus[MAXCON];
extern int singlematrix;

int printmat(Matrix& m, int mode, int print_counter, FILE* stream);
void displaymat(Matrix& m, const char* prompt);

// Matrix numbers of the levels, from the print counters.
void neg_number(const Matrix& m, FILE* stream);
void ord_number(const Matrix& m, FILE* stream);
void des_number(const Matrix& m, FILE* stream);
void C_number(const Matrix& m, FILE* stream);
void box_number(const Matrix& m, FILE* stream);
void u_number(const Matrix& m, int k, FILE* stream);

// Print mode 1: plain-text tables.
void pu_print(const Matrix& m, int k, FILE* stream);
void psizprint(const Matrix& m, FILE* stream);
void pnegprint(const Matrix& m, FILE* stream);
void pordprint(const Matrix& m, FILE* stream);
void pdesprint(const Matrix& m, FILE* stream);
void pC_print(const Matrix& m, FILE* stream);
void pbox_print(const Matrix& m, FILE* stream);
void monprint(const Matrix& m, const char* label, int style, const int* values, FILE* stream);
void dyprint(const Matrix& m, const char* label1, int style1, const int (*table1)[MAXEL],
             const char* label2, int style2, const int (*table2)[MAXEL], FILE* stream);
void nullprint(const Matrix& m, const char* name, int value, FILE* stream);

// Print mode 2: the matrix stream.
void write_header(const Matrix& m);
// The end marks that close the stream after the last matrix; everything
// written in this mode is on standard output after it.
void uend_print(const Matrix& m);
void uu_print(const Matrix& m, int k);
void usizprint(const Matrix& m);
void unegprint(const Matrix& m);
void uordprint(const Matrix& m);
void udesprint(const Matrix& m);
void uC_print(const Matrix& m);
void ubox_print(const Matrix& m);
void umonprint(const Matrix& m, const int* values);
void udyprint(const Matrix& m, const int (*table)[MAXEL]);
void unullprint(const Matrix& m, int value);

// Print mode 3: the LaTeX document.
void tex_header();
void tex_uprint(const Matrix& m, int k);
void tex_mystuff(const Matrix& m);
void tex_sizprint(const Matrix& m);
void tex_negprint(const Matrix& m);
void tex_ordprint(const Matrix& m);
void tex_desprint(const Matrix& m);
void tex_Cprint(const Matrix& m);
void tex_boxprint(const Matrix& m);
void texchar(int c);
void texstring(const char* s);
void tex_nullprint(const Matrix& m, const char* name, int value);
void tex_monprint(const Matrix& m, const char* label, int style, const int* values);
void tex_dymatprint(const Matrix& m, int indent, const char* label, int style,
                    const int (*table)[MAXEL]);
void tex_dyprint(const Matrix& m, const char* label1, int style1, const int (*table1)[MAXEL],
                 const char* label2, int style2, const int (*table2)[MAXEL]);

// The pair report line, and the same line appended to a string.
void print_related(const Matrix& outer, const Matrix& inner, const char* label);
void format_related(const char* label, int outer, int inner, std::string& out);
