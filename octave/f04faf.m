% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f04faf (varargin)
% F04FAF  Symmetric positive-definite tridiagonal system A*x = b.
%
% Call
%   [D, E, B, IFAIL] = f04faf (d, e, b, job, n, ifail)
%   [D, E, B, IFAIL] = orvenf ('f04faf', d, e, b, job, n, ifail)
%
% Arguments
%   d       real vector of at least N elements (row or column).  job = 0:
%           the diagonal of A.  job = 1: the D of an earlier call with
%           job = 0 for the same matrix.
%   e       real vector of at least N elements.  job = 0: the off-diagonal,
%           e(i) = A(i-1,i) = A(i,i-1) for i = 2..N; e(1) is never read.
%           job = 1: the E of the earlier call.
%   b       real vector of at least N elements: the right-hand side.
%   job     integer: 0 factorizes A and solves; 1 solves with the
%           factorization in d and e.
%   n       integer, size: the order of A, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   D       real, the shape of d: the pivots (job = 0), or d (job = 1).
%   E       real, the shape of e: the multipliers (job = 0), or e.
%   B       real, the shape of b: the solution x in its first N elements.
%   IFAIL   0 on success, else the error code.
%   Elements beyond the N-th come back as they were given.
%
% Error codes
%   IFAIL = 1   N < 1, or job is neither 0 nor 1; nothing is changed.
%   IFAIL = 2   (job = 0) a pivot is not positive (zero, negative or NaN):
%               A is not positive definite.  D, E and B are left partly
%               transformed.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F04FAF (IFAIL = 2)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, a matrix where a vector is expected, a
%   vector shorter than N) ends the call with an error that names it.
%
% Method
%   A twisted factorization: the elimination runs from both ends of the
%   matrix at once, the top half downwards and the bottom half upwards,
%   and the two meet at the middle row; the solution is then found from
%   the middle outwards.  The two halves are independent chains of
%   operations.  With job = 1 the same eliminations are applied to b with
%   the stored multipliers, so a second right-hand side costs no
%   factorization.  The caller's vectors are not changed.
%
%   Data of any size: the routine takes data from subnormal numbers to near
%   the overflow threshold as they are, without scaling, and the solution
%   follows a scaling of d, e and b by a power of two.
%
% See also orvenf, mldivide, spdiags.
  [varargout{1:nargout}] = orvenf ('f04faf', varargin{:});
end

%!demo
%! ## A tridiagonal system of order 5, and the same system by Octave's
%! ## backslash; then a second right-hand side with the same factorization.
%! d = [4; 5; 6; 5; 4];  e = [0; 1; -1; 2; 1];
%! S = spdiags ([[e(2:end); 0], d, e], -1:1, 5, 5);
%! b = [1; 2; 3; 4; 5];
%! [D, E, x, ifail] = f04faf (d, e, b, 0, 5, 1)
%! octave_x = S \ b
%! [~, ~, y, ifail] = f04faf (D, E, ones (5, 1), 1, 5, 1)

%!test
%! ## Main path: odd and even orders against backslash; job = 1 reuses the
%! ## factorization; a row stays a row; the same as orvenf itself.
%! randn ("state", 4);
%! for n = [1 2 7 8 101]
%!   e = randn (n, 1);  e(1) = NaN;
%!   d = 3 + abs (randn (n, 1));
%!   S = spdiags ([[e(2:end); 0], d, [0; e(2:end)]], -1:1, n, n);
%!   b = randn (n, 1);
%!   [D, E, x, ifail] = f04faf (d', e, b, 0, n, 1);
%!   assert (ifail, 0);
%!   assert (size (D), [1 n]);
%!   assert (x, S \ b, 1e-13 * norm (x, Inf));
%!   [~, ~, y, ifail] = f04faf (D, E, 2 * b, 1, n, 1);
%!   assert (y, 2 * x, 1e-13 * norm (x, Inf));
%!   [D2, E2, x2, ifail2] = orvenf ("f04faf", d', e, b, 0, n, 1);
%!   assert (isequaln ({D2, E2, x2, ifail2}, {D, E, x, ifail}));
%! endfor

%!test
%! ## Failures, quietly: a matrix that is not positive definite, a bad job.
%! [~, ~, ~, ifail] = f04faf ([1; 1], [0; 2], [1; 1], 0, 2, 1);
%! assert (ifail, 2);
%! [~, ~, b, ifail] = f04faf ([2; 2], [0; 1], [1; 1], 2, 2, 1);
%! assert (ifail, 1);
%! assert (b, [1; 1]);

%!error <RHS argument \(b\) has incorrect dimension>
%! ## A right-hand side shorter than N is refused before anything runs.
%! [D, E, B, ifail] = f04faf ([2; 2; 2], [0; 1; 1], [1; 1], 0, 3, 1);
