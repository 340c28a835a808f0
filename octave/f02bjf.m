% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02bjf (varargin)
% F02BJF  Eigenvalues and eigenvectors of A*x = lambda*B*x, A and B real general, by the QZ algorithm.
%
% Call
%   [ALPR, ALPI, BETA, V, ITS, IFAIL] = ...
%       f02bjf (a, ia, b, ib, iv, eps1, matv, n, ifail)
%   [ALPR, ALPI, BETA, V, ITS, IFAIL] = ...
%       orvenf ('f02bjf', a, ia, b, ib, iv, eps1, matv, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the matrix A.
%   ia      integer, leading dimension: the number of rows of a, at least
%           N.  Rows N+1 to IA of a are ignored.
%   b       real IB-by-N matrix: the matrix B (it may be singular).
%   ib      integer, leading dimension: the number of rows of b, at least
%           N.
%   iv      integer, leading dimension of the result V: its number of rows,
%           at least N when matv is true (any value otherwise).
%   eps1    real: the relative tolerance below which elements are taken as
%           negligible; 0 or less means the machine precision.
%   matv    logical (true or false, 1 or 0): whether eigenvectors are
%           wanted.
%   n       integer, size: the order of the matrices, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   ALPR    real N-by-1: the real parts of the numerators alpha.
%   ALPI    real N-by-1: their imaginary parts.  Eigenvalue j is
%           (ALPR(j) + i*ALPI(j)) / BETA(j).  A complex conjugate pair
%           takes two consecutive places, non-negative imaginary part
%           first.
%   BETA    real N-by-1: the denominators, never negative; 0 for an
%           infinite eigenvalue (B singular).
%   V       real IV-by-N: when matv is true, in its first N rows column j
%           is the eigenvector of a real eigenvalue j; for a pair at j and
%           j+1, columns j and j+1 hold the real and imaginary parts of the
%           vector of eigenvalue j (that of j+1 is its conjugate).  Each
%           vector has Euclidean norm 1; a complex one has its component of
%           largest modulus real and positive.  Zeros when matv is false.
%   ITS     integer N-by-1: the QZ iterations spent while the active block
%           ended at row j.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = en  the QZ iteration used up its budget of 30*N iterations
%               (for example because a holds a NaN) while the active block
%               ended at row en.  The eigenvalues en+1 to N are correct; no
%               eigenvector is computed.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the summary line of F02BJF is shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the same line, then the call ends with the error
%        "Hard failure in ORVEN Library routine F02BJF (IFAIL = en)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an ia or ib below N, an iv below
%   N with matv true) always ends the call with an error that names it.
%
% Method
%   The QZ algorithm of Moler and Stewart, which never inverts B: B is made
%   upper triangular and A upper Hessenberg by orthogonal transformations
%   from both sides, then double- and single-shift QZ sweeps bring A to
%   quasi-triangular form while B stays triangular; the 2-by-2 blocks of
%   real pairs are split, the eigenvalues read off as ratios, and the
%   eigenvectors found by back-substitution, transformed back and
%   normalized.  The caller's a and b are not changed.
%
%   Data of any size: a and b are measured apart; one whose largest element
%   lies outside 2^-200 to 2^200 (about 6e-61 to 2e60), where the shifts,
%   which multiply up to four elements of a and b, would overflow or
%   underflow, is worked on multiplied by the power of two that brings it
%   into [1/2, 1).  ALPR and ALPI are multiplied back by a's power, BETA by
%   b's; the eigenvectors do not scale.  Subnormal data are handled this way
%   too.  Inside that range the routine computes exactly as it always has.
%
% See also orvenf, eig, qz.
  [varargout{1:nargout}] = orvenf ('f02bjf', varargin{:});
end

%!demo
%! ## A singular B: one infinite eigenvalue (BETA = 0), as eig(A, B) says.
%! a = [1 2 3; 4 5 6; 7 8 10];
%! b = diag ([1 1 0]);
%! [alpr, alpi, beta, V, its, ifail] = f02bjf (a, 3, b, 3, 3, 0, true, 3, 1);
%! [alpr alpi beta]
%! lambda = complex (alpr, alpi) ./ beta
%! octave_eig = eig (a, b)

%!test
%! ## Main path: beta*A*v = alpha*B*v for every pair of a random pencil,
%! ## unit vectors; the same as orvenf itself.
%! randn ("state", 6);
%! a = randn (8);  b = randn (8);
%! [ar, ai, be, v, its, ifail] = f02bjf (a, 8, b, 8, 8, 0, true, 8, 0);
%! assert (ifail, 0);
%! assert (all (be >= 0));
%! j = 1;
%! while (j <= 8)
%!   if (ai(j) == 0)
%!     x = v(:, j);  al = ar(j);  step = 1;
%!   else
%!     x = complex (v(:, j), v(:, j + 1));  al = complex (ar(j), ai(j));  step = 2;
%!   endif
%!   assert (norm (x), 1, 1e-14);
%!   assert (norm (be(j) * a * x - al * b * x) < 1e-12 * (norm (a) + norm (b)));
%!   j += step;
%! endwhile
%! [ar2, ai2, be2, v2, its2, ifail2] = orvenf ("f02bjf", a, 8, b, 8, 8, 0, true, 8, 0);
%! assert (isequal ({ar, ai, be, v, its, ifail}, {ar2, ai2, be2, v2, its2, ifail2}));

%!test
%! ## Failure: a NaN keeps the iteration from converging; with IFAIL = 1 on
%! ## entry the call returns quietly with the row where it stopped.
%! [ar, ai, be, v, its, ifail] = f02bjf (NaN (3), 3, eye (3), 3, 3, 0, true, 3, 1);
%! assert (ifail, 3);

%!error <Hard failure in ORVEN Library routine F02BJF \(IFAIL = 3\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[ar, ai, be, v, its, ifail] = f02bjf (NaN (3), 3, eye (3), 3, 3, 0, true, 3, 0);");
