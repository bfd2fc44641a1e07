! Reads records under FORMATs as gfortran does, one case a line of
! cases.txt ("K nnn www (FORMAT)": kind I, F or A, count, text width) and
! one record a line of records.txt, and prints the status and the values.
! Used by gen_fortran_expected.py.
program fortran_read_cases
  implicit none
  character(len=128) :: fmt
  character(len=1) :: kind
  integer :: n, slen, ios, k
  integer :: iv(200)
  double precision :: rv(200)
  character(len=:), allocatable :: sv(:)

  open(10, file='cases.txt', status='old', action='read')
  open(11, file='records.txt', status='old', action='read', blank='zero', pad='yes')
  do
    read(10, '(A1,1X,I3,1X,I3,1X,A)', iostat=ios) kind, n, slen, fmt
    if (ios /= 0) exit
    iv = 0
    rv = 0
    select case (kind)
    case ('I')
      read(11, fmt, iostat=ios) (iv(k), k = 1, n)
      write(*, '(I0,*(1X,I0))') ios, (iv(k), k = 1, n)
    case ('F')
      read(11, fmt, iostat=ios) (rv(k), k = 1, n)
      write(*, '(I0,*(1X,ES25.16E3))') ios, (rv(k), k = 1, n)
    case ('A')
      allocate(character(len=slen) :: sv(n))
      read(11, fmt, iostat=ios) (sv(k), k = 1, n)
      write(*, '(I0,*(:,1X,"[",A,"]"))') ios, (sv(k), k = 1, n)
      deallocate(sv)
    end select
  end do
end program fortran_read_cases
