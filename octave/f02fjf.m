% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02fjf (varargin)
% F02FJF  A few eigenvalues of largest absolute value, and their vectors, of a symmetric operator given by functions.
%
% Call
%   [M, X, EVAL, NOITS, IFAIL] = f02fjf (m, dot, image, monit, novecs, x, nrx, lrwork, liwork, tol, noits, n, k, lwork, ifail)
%   [M, X, EVAL, NOITS, IFAIL] = orvenf ('f02fjf', m, dot, image, monit, novecs, x, nrx, lrwork, liwork, tol, noits, n, k, lwork, ifail)
%
% Arguments
%   m        integer: how many eigenvalues are wanted, 1 <= m < k.
%   dot      function name (string) or function handle of the inner
%            product with respect to which the operator is symmetric:
%            [value, flag] = dot (flag, n, z, w), z and w real n-by-1.
%            Setting flag negative stops the routine with IFAIL = flag.
%   image    function name or handle applying the operator:
%            [flag, w] = image (flag, n, z), w = A*z (n-by-1; a row is
%            taken too).  A negative flag stops the routine as for dot.
%   monit    function name or handle receiving progress reports:
%            monit (state, iterations, stabilised, accepted, k, errors,
%            values); state 0 nothing new, 1 more values stabilised,
%            2 more accepted, 3 both, 4 the last report before the final
%            step; errors and values are k-by-1.  Its results are ignored.
%   novecs   integer: how many starting vectors x holds in its first
%            columns; outside 0..k, none (all are random).
%   x        real NRX-by-K matrix: the starting vectors (the columns past
%            novecs are ignored).
%   nrx      integer, leading dimension: the rows of x, at least n.
%   lrwork   integer, at least 1 (a work length handed to no function here).
%   liwork   integer, at least 1 (likewise).
%   tol      real: the relative accuracy wanted; below eps or above 1, eps.
%   noits    integer: the most iterations to make; negative means 100.
%   n        integer, size: the order of the operator, at least k.
%   k        integer, size: how many vectors are iterated, m < k <= n
%            (a few more than m speeds convergence).
%   lwork    integer, size of the work array: at least
%            3*k + max(k^2, 2*n).
%   ifail    integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   M        integer: how many eigenvalues were accepted (m or fewer).
%   X        real NRX-by-K: columns 1..M the eigenvectors, orthonormal in
%            dot; the others approximations of the next ones.
%   EVAL     real K-by-1: the eigenvalues by decreasing absolute value in
%            1..K-1; EVAL(K) a bound on the absolute values of the rest.
%   NOITS    integer: the iterations made.
%   IFAIL    0 on success, else the error code.
%
% Error codes
%   IFAIL = 1    an argument is wrong: m < 1, m >= k, k > n, nrx < n,
%                lwork too small, lrwork or liwork < 1.  Nothing is done.
%   IFAIL = 2    M was lowered: an estimate did not stand out from the
%                rest of the spectrum or fell (an operator that is not
%                symmetric in dot, or clustered values).  The results are
%                complete for the M accepted.
%   IFAIL = 3    M was lowered: value m was predicted not to converge in
%                the iterations left.  Results complete for the M accepted.
%   IFAIL = 4    noits iterations were made; results complete for the M
%                accepted.
%   IFAIL = 5    the singular value step or the final eigenvalue step did
%                not converge, or dot or image returned a value that is
%                not finite (Inf or NaN); X and EVAL hold intermediate
%                values.
%   IFAIL < 0    dot or image returned that flag; X, EVAL and NOITS hold
%                intermediate values.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02FJF (IFAIL = code)".
%   An error inside dot, image or monit ends the call with "Error in the
%   user function NAME: " and the function's own message (NAME is the
%   function's name, or dot, image or monit for a handle); a result of dot
%   or image of the wrong kind or shape ends it with a message naming the
%   result by position ("LHS argument (2) has incorrect dimension").  The
%   functions may call orvenf again, f02fjf included.
%
% Method
%   Simultaneous iteration (Rutishauser) on k vectors: products with the
%   operator accelerated by Chebyshev polynomials, orthonormalization in
%   dot, Rayleigh-Ritz steps from the singular value decomposition of the
%   triangular factor, and acceptance tests on error estimates; a final
%   Rayleigh-Ritz step on the (k-1)-by-(k-1) projected matrix.  The operator
%   is only touched through image and dot.  Random starting vectors come
%   from one sequence that continues from call to call.
%
%   Operators of any size: the first power step measures the operator (the
%   largest element of the images against that of the vectors); when that
%   ratio lies outside 2^-450 to 2^450, the iteration works on the operator
%   times the power of two that brings it into [1/2, 1), and the estimates,
%   in EVAL and those passed to monit, are multiplied back exactly.  dot and
%   image then see vectors of moderate size.  An operator or an inner
%   product beyond the range of the numbers cannot be helped: a value from
%   dot or image that is not finite ends the routine with IFAIL = 5.  Inside
%   that range the routine computes exactly as it always has.
%
% See also orvenf, eigs, eig, f02abf.
  [varargout{1:nargout}] = orvenf ('f02fjf', varargin{:});
end

%!demo
%! ## The 4 largest eigenvalues of the 1-D Laplacian of order 200, given as
%! ## a sparse product, next to eigs.
%! S = gallery ('tridiag', 200);
%! n = 200;  k = 8;
%! dot = @(flag, n, z, w) deal (z' * w, flag);
%! image = @(flag, n, z) deal (flag, S * z);
%! monit = @(varargin) 0;
%! [m, x, ev, its, ifail] = f02fjf (4, dot, image, monit, 0, zeros (n, k), n, 1, 1, 1e-8, 5000, n, k, 3*k + max (k^2, 2*n), 1);
%! eigenvalues = ev(1:m)'
%! from_eigs = eigs (S, 4)'
%! iterations = its

%!test
%! ## Main path: a diagonal operator with values of both signs, by handles;
%! ## the same as the orvenf form.
%! d = 10 * 0.7 .^ (0:29)';  d(2:2:end) *= -1;
%! dot = @(flag, n, z, w) deal (z' * w, flag);
%! image = @(flag, n, z) deal (flag, d .* z);
%! args = {3, dot, image, @(varargin) 0, 0, zeros(30, 6), 30, 1, 1, 1e-10, 200, 30, 6, 3*6 + 60, 0};
%! [m, x, ev, its, ifail] = f02fjf (args{:});
%! assert (ifail, 0);
%! assert (m, 3);
%! assert (ev(1:3), d(1:3), 1e-8);
%! assert (abs (x(:, 1:3)), eye (30)(:, 1:3), 1e-6);
%! [m2, x2, ev2, its2, ifail2] = orvenf ('f02fjf', args{:});
%! assert (m2, 3);
%! assert (ev2(1:3), ev(1:3), 1e-9);

%!test
%! ## Failure: k = m is refused with IFAIL = 1 when IFAIL = 1 on entry.
%! dot = @(flag, n, z, w) deal (z' * w, flag);
%! image = @(flag, n, z) deal (flag, z);
%! [m, x, ev, its, ifail] = f02fjf (2, dot, image, @(varargin) 0, 0, zeros (10, 2), 10, 1, 1, 0, 100, 10, 2, 26, 1);
%! assert (ifail, 1);

%!error <Error in the user function image: broken operator>
%! dot = @(flag, n, z, w) deal (z' * w, flag);
%! [m, x, ev, its, ifail] = f02fjf (1, dot, @(flag, n, z) error ('broken operator'), @(varargin) 0, 0, zeros (5, 2), 5, 1, 1, 0, 100, 5, 2, 16, 1);
