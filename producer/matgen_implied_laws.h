// What the axioms imply, put in place of what says the same in a form the
// search cuts less well (laws of the fusion, the kind of negation), so that
// its speed does not depend on how the axioms are written. The class is the
// same. Where laws are replaced, the order in which the search finds the
// matrices may change, as it does with any axiom that narrows cells sooner.
#pragma once

#include "producer/matgen_generation.h"
#include "record/RM.h"

// Under -R and -O (so a o b <= c exactly when a <= b -> c, and a <= b exactly
// when a -> b is designated), each axiom below is matched up to the names of
// its variables:
// - (q -> (r -> p)) -> ((q o r) -> p) and its converse together say
//   q -> (r -> p) = (q o r) -> p, which says x o (q o r) = (x o q) o r for
//   every x: both are put as the one law (p o q) o r = p o (q o r).
// - With the designated set the elements above one element d, the exchange
//   law (p -> (q -> r)) -> (q -> (p -> r)) makes the fusion commutative: it
//   says (x o q) o p <= (x o p) o q for every x, and d o b = b (d o b <= c
//   exactly when b <= c). So p o q = q o p is added. With associativity as
//   well, commutativity gives the exchange law back, and it is dropped.
void add_implied_laws(Generation& g, const Matrix& header);

// Distributivity, added to the laws that cut the walk of lattices where the
// axioms imply it (the proofs are in the source), up to the names of their
// variables:
// - under -O with the top alone designated, the four axioms of Lukasiewicz
//   (p -> (q -> p), (p -> q) -> ((q -> r) -> (p -> r)),
//   ((p -> q) -> q) -> ((q -> p) -> p) and (~p -> ~q) -> (q -> p)) make
//   every matrix an MV-algebra over its order;
// - under -R, a commutative fusion (p o q = q o p, or with -O
//   p o q -> q o p) and divisibility (p & q = p o (p -> q), its sides and
//   its meet and fusion either way round) make the lattice distributive;
// - under -R, a commutative and associative fusion (as equations, or with
//   -O as formulas in either direction) with (p -> q) -> q = p v q (its
//   sides and its join either way round) make every matrix an MV-algebra;
// - under -R -O -d top, a commutative fusion with prelinearity
//   ((p -> q) v (q -> p), as a formula or equal to p -> p, or the Hilbert
//   form ((p -> q) -> r) -> (((q -> p) -> r) -> r)), as in MTL-algebras;
// - under -R, a fusion that is the meet (p o q = p & q, or with -O both
//   p o q -> p & q and p & q -> p o q), as in Heyting algebras;
// - under -O -d top, the axioms K (p -> (q -> p)), S
//   ((p -> (q -> r)) -> ((p -> q) -> (p -> r))) and p -> (q -> p & q) of
//   intuitionistic logic, which make every matrix a Heyting algebra;
// - under -O -d top, K, S and contraposition ((~p -> ~q) -> (q -> p)), an
//   axiom system of classical logic, which make every matrix a Boolean
//   algebra.
// The walk then grows only the distributive lattices, the same ones in the
// same order as the matrices they carry. Under -O an axiom A -> B whose
// sides are terms of meets and joins is added too, as the law A <= B,
// unless every lattice satisfies it. Not for --orders, where the
// implication is fixed and -O does not hold.
void add_implied_lattice_laws(Generation& g, const Matrix& header);

// Under -N reversing, an axiom ~~p = p (or p = ~~p, up to the name of its
// variable) leaves the order-reversing involutions alone: exactly what
// -N involution walks, in the same order. The kind is narrowed to it, so
// that the walk of lattices grows only those that may be self-dual.
void narrow_negations_by_axioms(Generation& g);
