# SPDX-License-Identifier: BSD-3-Clause
# Library families beyond the services, each with the families it builds on.
# A family is the directory src/library/<name>; add one line per new family.
orven_family(kernels DEPENDS services)
orven_family(lu DEPENDS kernels)
orven_family(symeig DEPENDS kernels)
orven_family(nseig DEPENDS kernels)
orven_family(orthogonal DEPENDS kernels)
orven_family(leastsq DEPENDS orthogonal)
orven_family(sparse DEPENDS services)
orven_family(dotprod DEPENDS services)
orven_family(solvers DEPENDS lu dotprod)
orven_family(simiter DEPENDS orthogonal symeig)
orven_family(geneig DEPENDS lu symeig leastsq)
orven_family(bisect DEPENDS symeig leastsq)
