% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02aef (varargin)
% F02AEF  Eigenvalues and eigenvectors of A*x = lambda*B*x, A symmetric, B positive definite.
%
% Call
%   [EVAL, V, IFAIL] = f02aef (a, ia, b, ib, iv, n, ifail)
%   [EVAL, V, IFAIL] = orvenf ('f02aef', a, ia, b, ib, iv, n, ifail)
%
% Arguments
%   a       real IA-by-N matrix: the symmetric matrix A, given by its upper
%           triangle (diagonal included); the strictly lower triangle is
%           never read.
%   ia      integer, leading dimension: the number of rows of a.  Below N
%           it is the routine's error 2.  Rows N+1 to IA are ignored.
%   b       real IB-by-N matrix: the symmetric positive-definite matrix B,
%           given by its upper triangle likewise.
%   ib      integer, leading dimension: the number of rows of b (below N:
%           error 2).
%   iv      integer, leading dimension of the result V: its number of rows,
%           at least N.
%   n       integer, size: the order of the matrices, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVAL    real N-by-1: the eigenvalues in ascending order.
%   V       real IV-by-N: in its first N rows, column j is the eigenvector
%           of EVAL(j), normalized so that V'*B*V = I (no sign convention).
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   B is not positive definite (its Cholesky factorization
%               broke down).  EVAL and V hold nothing useful.
%   IFAIL = 2   IA or IB is below N (nothing is read), or the QL iteration
%               used up its budget of 30*N iterations (for example because
%               a holds a NaN); V is then not transformed back.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the summary line of F02AEF is shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the same line, then the call ends with the error
%        "Hard failure in ORVEN Library routine F02AEF (IFAIL = code)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an iv below N) always ends the
%   call with an error that names it.
%
% Method
%   Cholesky factorization B = L*L', reduction to the symmetric standard
%   problem C*y = lambda*y with C = inv(L)*A*inv(L)', Householder reduction
%   of C with the transformation accumulated and the shifted QL iteration
%   on it, as f02abf, then x = inv(L)'*y.  The caller's a and b are not
%   changed.
%
%   Data of any size: a and b are measured apart, by their upper triangles;
%   one whose largest element lies outside 2^-969 to 2^969 (about 2e-292 to
%   5e291) is worked on multiplied by the power of two that brings it into
%   [1/4, 1) (an even power for b, so that its Cholesky factor scales
%   exactly), and the eigenvalues are multiplied back by b's power over a's,
%   the eigenvectors by the square root of b's power.  Subnormal data are
%   handled this way too.  Inside that range the routine computes exactly as
%   it always has.
%
% See also orvenf, f02adf, f02abf, eig.
  [varargout{1:nargout}] = orvenf ('f02aef', varargin{:});
end

%!demo
%! ## A*V = B*V*D with V'*B*V = I, as Octave's [V, D] = eig(A, B).
%! a = [2 1 0; 1 3 1; 0 1 4];
%! b = [4 1 0; 1 4 1; 0 1 4];
%! [eval, V, ifail] = f02aef (a, 3, b, 3, 3, 3, 1)
%! residual = norm (a * V - b * V * diag (eval))
%! b_orthonormal = norm (V' * b * V - eye (3))
%! [octave_V, octave_D] = eig (a, b)

%!test
%! ## Main path: residual and B-orthonormality of the vectors, eigenvalues
%! ## of eig(A, B); the same as orvenf itself.
%! randn ("state", 4);
%! a = randn (9);  a = a + a';
%! b = randn (9);  b = b * b' + 9 * eye (9);
%! [ev, v, ifail] = f02aef (a, 9, b, 9, 10, 9, 0);
%! assert (ifail, 0);
%! assert (size (v), [10 9]);
%! v = v(1:9, :);
%! assert (norm (a * v - b * v * diag (ev)) < 1e-13 * norm (a) * norm (v));
%! assert (norm (v' * b * v - eye (9)) < 1e-13 * norm (b) * norm (v) ^ 2);
%! assert (ev, sort (eig (a, b)), 1e-13 * norm (a) * norm (inv (b)));
%! [ev2, v2, ifail2] = orvenf ("f02aef", a, 9, b, 9, 10, 9, 0);
%! assert (isequal ({ev, ifail}, {ev2, ifail2}) && isequal (v, v2(1:9, :)));

%!test
%! ## Failure: IB below N is the routine's error 2, found before anything
%! ## is read; with IFAIL = 1 on entry the call returns quietly.
%! [ev, v, ifail] = f02aef (eye (3), 3, eye (3)(1:2, :), 2, 3, 3, 1);
%! assert (ifail, 2);

%!error <Hard failure in ORVEN Library routine F02AEF \(IFAIL = 1\)>
%! ## B indefinite with IFAIL = 0: the call ends with an error (evalc keeps
%! ## the library's messages off the screen).
%! evalc ("[ev, v, ifail] = f02aef (eye (2), 2, [1 0; 0 -1], 2, 2, 2, 0);");
