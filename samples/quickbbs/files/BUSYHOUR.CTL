; The sample QuickBBS system with FrontDoor beside it.
MAIL
MAILCHART
MAILSYSTEM FrontDoor
MAILLOG FD.LOG
