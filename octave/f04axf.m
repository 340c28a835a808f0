% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04axf (varargin)
% F04AXF  Sparse system A*x = b or A'*x = b with a supplied LU factorization.
%
% Call
%   [RHS, RESID] = f04axf (a, icn, ikeep, rhs, idisp, mtype, licn, n)
%   [RHS, RESID] = orvenf ('f04axf', a, icn, ikeep, rhs, idisp, mtype, ...
%                          licn, n)
%
% The library does not compute the factorization: it is brought from
% elsewhere, in the row-wise packed layout below.  orvenf_sparse_lu builds
% it from Octave's sparse LU:
%   [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S);
%
% Arguments
%   a       real LICN-by-1: positions 1 .. idisp(1)-1 hold the entries of
%           the off-diagonal blocks row by row; positions idisp(1) ..
%           idisp(2) the LU factors row by row, each row its L entries
%           (negated), then its diagonal of U, then the rest of its U row.
%   icn     integer LICN-by-1: the column (in the permuted order) of each
%           entry of a.
%   ikeep   integer 5N-by-1, the columns of an N-by-5 array one after the
%           other: LENR (LU entries of each row), IP (row order: row i of the
%           permuted matrix is row |IP(i)|; IP(i) < 0 ends a diagonal
%           block), IQ (column order; IQ(i) < 0 marks row i as one without
%           a pivot, which must end its block), LENRL (L entries of each
%           row), LENOFF (off-diagonal entries of each row; LENOFF(1) < 0:
%           no blocks, nothing before idisp(1) is used).
%   rhs     real N-by-1: the right-hand side b.
%   idisp   integer 2-by-1: the first and the last position of the LU
%           factors in a and icn.
%   mtype   integer: 1 solves A*x = b; any other value A'*x = b.
%   licn    integer, size: the length of a and icn.
%   n       integer, size: the order N.
%
% Results
%   RHS     real N-by-1: the solution x.
%   RESID   real: 0, or when rows without a pivot met a nonzero value, the
%           largest such value dropped (x is 0 in their components): a
%           measure of how far b is from the range of a singular A.
%
% Error codes
%   There is no IFAIL: the routine cannot fail numerically, and a singular
%   matrix shows only through RESID.
%
% Failure modes
%   The factorization comes from the caller, so all of it is checked
%   before the solve: every column index in use between 1 and N, IP and
%   IQ permutations of 1..N up to sign, row counts not negative, L counts
%   within the row counts, the counts adding up to the positions of idisp
%   within licn, and a diagonal in every row the solves divide by.  A
%   factorization that fails a check ends the call with "RHS argument
%   (ikeep) is out of range" (or icn, idisp), after a line naming the
%   element and what is wrong with it; nothing is solved.  A wrong argument
%   (count, kind, shape, ikeep of other than 5N elements) ends the call
%   with an error that names it.
%
% Method
%   mtype = 1: the right-hand side is permuted by IP; each row takes off
%   its off-diagonal block entries and adds its (negated) L entries, and
%   at the end of each block the U solve runs from the block's last row
%   up, dropping the trailing rows without a pivot into RESID; the result
%   is permuted back by IQ.  Otherwise the same in transposed form, blocks
%   from the last.  Everything is read in place; the caller's arrays are
%   not changed.
%
%   Data of any size: the solve takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and the solution
%   follows a scaling of the factors and of rhs by a power of two.
%
% See also orvenf, orvenf_sparse_lu, lu, dmperm, mldivide.
  [varargout{1:nargout}] = orvenf ('f04axf', varargin{:});
end

%!demo
%! ## A 2-D Laplacian: its LU from Octave packed for f04axf, then both
%! ## systems, and Octave's backslash for comparison.
%! S = gallery ("poisson", 4);  b = (1:16)';
%! [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S);
%! [x, resid] = f04axf (a, icn, ikeep, b, idisp, 1, licn, n);
%! [y, resid] = f04axf (a, icn, ikeep, b, idisp, 2, licn, n);
%! [x, S \ b, y, S' \ b]

%!test
%! ## Main path: a random sparse matrix in both forms of the factorization
%! ## and both modes; the same as orvenf itself.
%! randn ("state", 3);  rand ("state", 3);
%! S = sprandn (50, 50, 0.08) + 3 * speye (50);  b = randn (50, 1);
%! for form = {{}, {"blocks"}}
%!   [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S, form{1}{:});
%!   [x, resid] = f04axf (a, icn, ikeep, b, idisp, 1, licn, n);
%!   assert (x, S \ b, 1e-10 * norm (x, Inf));
%!   assert (resid, 0);
%!   [y, resid] = f04axf (a, icn, ikeep, b, idisp, 0, licn, n);
%!   assert (y, S' \ b, 1e-10 * norm (y, Inf));
%!   [y2, r2] = orvenf ("f04axf", a, icn, ikeep, b, idisp, 0, licn, n);
%!   assert (isequal (y2, y) && r2 == resid);
%! endfor

%!test
%! ## Singular: a zero row and a zero column; the dropped value is RESID.
%! S = sparse ([2 0 1; 0 0 0; 1 0 3]);
%! [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (S);
%! [x, resid] = f04axf (a, icn, ikeep, [3; 0.5; 4], idisp, 1, licn, n);
%! assert (resid, 0.5);
%! assert (x, [1; 0; 1], 1e-15);

%!error <RHS argument \(icn\) is out of range>
%! ## A column index outside 1..N is refused before the solve.
%! [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (sparse ([2 1; 1 2]));
%! icn(end) = 3;
%! evalc ("[x, resid] = f04axf (a, icn, ikeep, [1; 1], idisp, 1, licn, n);");
