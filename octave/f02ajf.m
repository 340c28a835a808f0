% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

function varargout = f02ajf (varargin)
% F02AJF  All eigenvalues of a complex general matrix.
%
% Call
%   [EVALR, EVALI, IFAIL] = f02ajf (ar, iar, ai, iai, n, ifail)
%   [EVALR, EVALI, IFAIL] = orvenf ('f02ajf', ar, iar, ai, iai, n, ifail)
%
% Arguments
%   ar      real IAR-by-N matrix: the real parts of the complex matrix.
%   iar     integer, leading dimension: the number of rows of ar, at least
%           N.  Rows N+1 to IAR of ar are ignored.
%   ai      real IAI-by-N matrix: the imaginary parts.  Both parts are
%           passed as real arrays: a complex array is refused.
%   iai     integer, leading dimension: the number of rows of ai, at least
%           N.
%   n       integer, size: the order of the matrix, at least 1.
%   ifail   integer, failure mode on entry: 1, -1 or 0 (see below).
%
% Results
%   EVALR   real N-by-1: the real parts of the eigenvalues.
%   EVALI   real N-by-1: their imaginary parts.  The eigenvalues are not
%           sorted: each sits where it deflated.
%   IFAIL   0 on success, else the error code.
%
% Error codes
%   IFAIL = 1   the LR iteration used up its budget of 30*N iterations
%               (shared by all eigenvalues), for example because the matrix
%               holds a NaN.  The eigenvalues found so far are at the bottom
%               of EVALR and EVALI; the places above may hold interchange
%               flags (1 or -1) in EVALR.
%
% Failure modes (IFAIL on entry)
%   1    soft and quiet: the call returns with the code in IFAIL.
%   -1   soft and noisy: the library's messages are shown, then the call
%        returns with the code in IFAIL.
%   0    hard: the messages are shown and the call ends with the error
%        "Hard failure in ORVEN Library routine F02AJF (IFAIL = 1)".
%   (2 to 9 act as 1, 11 as -1, 10 as 0.)
%   A wrong argument (count, kind, shape, an iar or iai below N) always
%   ends the call with an error that names it.
%
% Method
%   Balancing (permutations that isolate eigenvalues, scaling of rows and
%   columns by powers of 2, sizes by complex modulus), reduction to upper
%   Hessenberg form by stabilized elementary similarity transformations,
%   then the complex LR iteration with interchanges and origin shifts.
%   The caller's ar and ai are not changed.
%
%   Data of any size: when the largest real or imaginary part of the matrix
%   lies outside 2^-500 to 2^500 (about 3e-151 to 3e150), where the shifts
%   would overflow or the deflation tests take elements for negligible that
%   are not, the matrix is worked on multiplied by the power of two that
%   brings it into [1/2, 1), and the eigenvalues are multiplied back
%   exactly.  Subnormal data are handled this way too.  Inside that range
%   the routine computes exactly as it always has.
%
% See also orvenf, f02akf, f02aff, eig.
  [varargout{1:nargout}] = orvenf ('f02ajf', varargin{:});
end

%!demo
%! ## A complex matrix given as its real and imaginary parts, next to eig.
%! a = [1+2i, 3, 0; -1i, 2, 1-1i; 4, 1i, -1];
%! [er, ei, ifail] = f02ajf (real (a), 3, imag (a), 3, 3, 1);
%! lambda = complex (er, ei)
%! octave_eig = eig (a)

%!test
%! ## Main path: the eigenvalues of eig for a random complex matrix, also
%! ## with leading dimensions above N; the same as orvenf itself.
%! randn ("state", 12);
%! a = randn (8) + 1i * randn (8);
%! [er, ei, ifail] = f02ajf ([real(a); ones(2, 8)], 10, imag (a), 8, 8, 0);
%! assert (ifail, 0);
%! assert (sort (complex (er, ei)), sort (eig (a)), 1e-12 * norm (a));
%! [er2, ei2, ifail2] = orvenf ("f02ajf", real (a), 8, imag (a), 8, 8, 0);
%! assert (isequal ({er, ei, ifail}, {er2, ei2, ifail2}));

%!test
%! ## Failure: a NaN stops the iteration; with IFAIL = 1 on entry the call
%! ## returns quietly with the code.
%! [er, ei, ifail] = f02ajf (NaN (3), 3, zeros (3), 3, 3, 1);
%! assert (ifail, 1);

%!error <Hard failure in ORVEN Library routine F02AJF \(IFAIL = 1\)>
%! ## With IFAIL = 0 the call ends with an error (evalc keeps the library's
%! ## messages off the screen).
%! evalc ("[er, ei, ifail] = f02ajf (NaN (3), 3, zeros (3), 3, 3, 0);");

%!error <RHS argument \(ar\) must be REAL>
%! ## The parts go in as real arrays.
%! [er, ei, ifail] = f02ajf (magic (3) * 1i, 3, zeros (3), 3, 3, 1);
