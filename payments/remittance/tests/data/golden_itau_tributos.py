# Hand-laid expected lines of an Itaú batch of a GARE (form 22) and an IPVA
# (form 25) item, with a company row holding only bank, agency, account and
# registration kind (RunItau in RemessaTest.cpp).
from golden_comum import *
def HL(n, ts, ff):
    return L((1,'341'),(4,N(str(n),4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,'040'),(17,' '),(18,'2'),(19,Z(14)),(33,B(20)),
        (53,'00912'),(58,' '),(59,'000000045678'),(71,' '),(72,'0'),(73,B(30)),(103,B(40)),(143,B(30)),
        (173,'00000'),(178,B(15)),(193,B(20)),(213,'00000'),(218,'000'),(221,'  '),(223,B(18)))
def Nfim(n, dados, seu):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,'00001'),(14,'N'),(15,'000'),(18,dados),(166,X('VALTRINO ALIMENTOS',30)),
        (196,X(seu,20)),(216,B(15)),(231,B(10)))
def Btrib(n, fone, encargos, honorarios):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,'00002'),(14,'B'),(15,B(18)),(33,X('RUA SETE, 7',30)),(63,B(20)),
        (83,X('CENTRO',15)),(98,X('SANTOS',20)),(118,'11010000'),(126,'SP'),(128,X(fone,11)),(139,X(encargos,14)),
        (153,X(honorarios,14)),(167,B(74)))
def TLtrib(n, soma, outras, enc):
    return L((1,'341'),(4,N(str(n),4)),(8,'5'),(9,B(9)),(18,'000004'),(24,N(soma,14)),(38,N(outras,14)),(52,N(enc,14)),
        (66,N(soma,14)),(80,B(151)),(231,B(10)))
lines = [L((1,'341'),(4,'0000'),(8,'0'),(9,B(6)),(15,'080'),(18,'2'),(19,Z(14)),(33,B(20)),(53,'00912'),(58,' '),
    (59,'000000045678'),(71,' '),(72,'0'),(73,B(30)),(103,X('BANCO ITAU SA',30)),(133,B(10)),(143,'1'),(144,'17122026'),
    (152,'103000'),(158,Z(9)),(167,Z(5)),(172,B(69)))]
# GARE: 1,000.00 paid two days late with a fine of 20.00 and interest of 5.00.
lines.append(HL(1,'22','22'))
lines.append(Nfim(1,'05'+'0462'+'2'+CNPJ+'123456789110'+Z(13)+'112026'+Z(13)+N('100000',14)+N('500',14)+N('2000',14)
    +N('97500',14)+'21122026'+'21122026'+B(11),'31'))
lines.append(Btrib(1,'1132324455','00000000002500','00000000000350'))
lines.append(TLtrib(1,'97500','0','2500'))
# IPVA: 800.00 with a discount of 40.00 valid on the payment date; plate ABC1234.
lines.append(HL(2,'22','25'))
lines.append(Nfim(2,'07'+B(4)+'2'+CNPJ+'2026'+'001234567'+'SP'+'35503'+'0001234'+'1'+N('84000',14)+N('4000',14)
    +N('84000',14)+'21122026'+'21122026'+B(41),'32'))
lines.append(Btrib(2,'','',''))
lines.append(TLtrib(2,'84000','4000','0'))
lines.append(L((1,'341'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000002'),(24,'000010'),(30,B(211))))
grava('itau_tributos.REM', lines)
