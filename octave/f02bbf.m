% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02bbf (varargin)
% F02BBF  Eigenvalues of a real symmetric matrix in an interval, and their eigenvectors.
%
% Call
%   [NEV, EVAL, V, ITS, IFAIL] = f02bbf (a, ia, alb, ub, iv, m, n, ifail)
%   [NEV, EVAL, V, ITS, IFAIL] = ...
%       orvenf ('f02bbf', a, ia, alb, ub, iv, m, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the symmetric matrix, given by its lower
%           triangle (diagonal included); the strictly upper triangle is
%           never read.
%   ia      integer, leading dimension: the number of rows of a, at least
%           N.  Rows N+1 to IA of a are ignored.
%   alb     real: the lower end of the interval, included.
%   ub      real: the upper end, excluded: the eigenvalues in [alb, ub) are
%           found.  Either end may be infinite; alb >= ub holds none.
%   iv      integer, leading dimension of the result V: its number of rows,
%           at least N.
%   m       integer, size: room for eigenvalues, the length of EVAL and ITS
%           and the number of columns of V.
%   n       integer, size: the order of the matrix, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   NEV     integer: the number of eigenvalues in the interval.
%   EVAL    real M-by-1: the eigenvalues in EVAL(1:NEV).  They come from
%           the unreduced blocks of the tridiagonal form, the blocks from
%           the top, ascending within each block (so not always ascending
%           overall: use sort).
%   V       real IV-by-M: in its first N rows, column r is the eigenvector
%           of EVAL(r), of Euclidean norm 1 (no sign convention).
%   ITS     integer M-by-1: the inverse-iteration steps each vector took
%           (0 for a block of order 1).
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the interval holds more than M eigenvalues; NEV says how
%               many, nothing else is computed.
%   IFAIL = 2   inverse iteration did not converge in 5 steps for one
%               eigenvalue (for example because a holds a NaN): ITS is 6
%               there, its eigenvalue is set, the pairs before it are
%               complete but their vectors are those of the tridiagonal
%               form, and later ones are missing.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the summary line of F02BBF is shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the same line, then the call ends with the error
%        "Hard failure in ORVEN Library routine F02BBF (IFAIL = code)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an ia or iv below N) always ends
%   the call with an error that names it.
%
% Method
%   Householder reduction to tridiagonal form (as f02aaf), which is split
%   where an off-diagonal element is negligible; in each block the
%   eigenvalues in the interval are isolated by bisection with Sturm
%   sequence counts and their vectors found by inverse iteration (close
%   eigenvalues get vectors orthogonalized against each other), then
%   transformed back.  Only the reduction costs O(N^3): a few eigenpairs
%   of a large matrix are much cheaper than all of them.  The caller's a is
%   not changed.
%
%   Data of any size: when the largest element of the lower triangle of a
%   lies outside 2^-500 to 2^500 (about 3e-151 to 3e150), where the Sturm
%   counts and the inverse iteration would overflow or underflow, the matrix
%   and the interval's ends are multiplied by the power of two that brings
%   the matrix into [1/2, 1) (an end is rounded only where it falls below
%   the normal numbers; an infinite end, or one that overflows, is
%   infinite), and the eigenvalues are multiplied back exactly; the
%   eigenvectors do not scale.  Subnormal data are handled this way too.
%   Inside that range the routine computes exactly as it always has.
%
% See also orvenf, f02aaf, f02abf, eig.
  [varargout{1:nargout}] = orvenf ('f02bbf', varargin{:});
end

%!demo
%! ## The eigenvalues of a symmetric matrix in [1, 3): those of eig that lie
%! ## there, with their eigenvectors.
%! a = [2 1 0 0; 1 2 1 0; 0 1 2 1; 0 0 1 2];
%! [nev, eval, V, its, ifail] = f02bbf (a, 4, 1, 3, 4, 4, 4, 1);
%! nev
%! found = eval(1:nev)'
%! residual = norm (a * V(:, 1:nev) - V(:, 1:nev) * diag (eval(1:nev)))
%! octave_eig = eig (a)'

%!test
%! ## Main path: the eigenvalues of eig(A) in the interval and no others,
%! ## orthonormal eigenvectors; the same as orvenf itself.
%! randn ("state", 5);
%! a = randn (20);  a = a + a';
%! e = eig (a);
%! [nev, ev, v, its, ifail] = f02bbf (tril (a), 20, -1, 2, 20, 20, 20, 0);
%! assert (ifail, 0);
%! assert (nev, nnz (e >= -1 & e < 2));
%! assert (sort (ev(1:nev)), e(e >= -1 & e < 2), 1e-13 * norm (a));
%! v = v(:, 1:nev);
%! assert (norm (a * v - v * diag (ev(1:nev))) < 1e-13 * norm (a));
%! assert (norm (v' * v - eye (nev)) < 1e-13);
%! [nev2, ev2, v2, its2, ifail2] = orvenf ("f02bbf", a, 20, -1, 2, 20, 20, 20, 0);
%! assert (isequal ({nev, ev(1:nev), ifail}, {nev2, ev2(1:nev), ifail2}));

%!test
%! ## Failure: more eigenvalues in the interval than M; with IFAIL = 1 on
%! ## entry the call returns quietly with NEV set.
%! [nev, ev, v, its, ifail] = f02bbf (eye (4), 4, 0, 2, 4, 2, 4, 1);
%! assert ([nev ifail], [4 1]);

%!error <Hard failure in ORVEN Library routine F02BBF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[nev, ev, v, its, ifail] = f02bbf (eye (4), 4, 0, 2, 4, 2, 4, 0);");
