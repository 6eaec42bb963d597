# Hand-laid expected lines of the FEBRABAN demo batch 1101 (Caixa, bank 104).
from golden_comum import *
CONTA = (53,'01234'),(58,'0'),(59,'000000012345'),(71,'6'),(72,' '),(73,EMP)
lines = [L((1,'104'),(4,'0000'),(8,'0'),(9,B(9)),(18,'2'),(19,CNPJ),(33,X('123456',20)),*CONTA,
           (103,X('CAIXA ECONOMICA FEDERAL',30)),(133,B(10)),(143,'1'),(144,'17122026'),(152,'103000'),(158,'000005'),
           (164,'089'),(167,'01600'),(172,B(20)),(192,B(20)),(212,B(29)))]
def HL(n, ts, ff, versao, indicativo):
    return L((1,'104'),(4,N(str(n),4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,versao),(17,' '),(18,'2'),(19,CNPJ),
             (33,'000123456'),(42,B(11)),*CONTA,(103,B(40)),(143,X('RUA DA CONSOLACAO, 1500',30)),(173,B(5)),(178,B(15)),
             (193,X('SAO PAULO',20)),(213,'01301'),(218,'100'),(221,'SP'),(223,X(indicativo,2)),(225,B(6)),(231,B(10)))
def ab(n, s): return (1,'104'),(4,N(str(n),4)),(8,'3'),(9,N(str(s),5))
def A(n, s, camara, banco, ag, dvag, conta, dv, nome, seu, valor, comp, fin, compl):
    return L(*ab(n,s),(14,'A'),(15,'0'),(16,'00'),(18,camara),(21,banco),(24,ag),(29,dvag),(30,conta),(42,dv),(43,' '),
             (44,X(nome,30)),(74,X(seu,20)),(94,'21122026'),(102,'BRL'),(105,Z(15)),(120,N(valor,15)),(135,B(20)),
             (155,Z(8)),(163,Z(15)),(178,B(40)),(218,comp),(220,fin),(225,X(compl,2)),(227,B(3)),(230,'0'),(231,B(10)))
def Bf(n, s, insc, end, bairro, cidade, cep, cepc, uf, venc, valor):
    return L(*ab(n,s),(14,'B'),(15,B(3)),(18,'2'),(19,insc),(33,X(end,30)),(63,B(5)),(68,B(15)),(83,X(bairro,15)),
             (98,X(cidade,20)),(118,cep),(123,cepc),(126,uf),(128,venc),(136,N(valor,15)),(151,Z(15)),(166,Z(15)),
             (181,Z(15)),(196,Z(15)),(211,B(15)),(226,'0'),(227,'000000'),(233,B(8)))
def J(n, s, barra, nome, venc, valor, seu):
    return L(*ab(n,s),(14,'J'),(15,'0'),(16,'00'),(18,barra),(62,X(nome,30)),(92,venc),(100,N(valor,15)),(115,Z(15)),
             (130,Z(15)),(145,'21122026'),(153,N(valor,15)),(168,Z(15)),(183,X(seu,20)),(203,B(20)),(223,'09'),(225,B(6)),
             (231,B(10)))
PAGADOR = '2' + '011222333000181' + X('VALTRINO ALIMENTOS SAO PAULO LTDA', 40)
def J52(n, s, fav, sac):
    return L(*ab(n,s),(14,'J'),(15,' '),(16,'00'),(18,'52'),(20,PAGADOR),(76,fav),(132,sac),(188,B(53)))
def TL(n, qt, soma):
    return L((1,'104'),(4,N(str(n),4)),(8,'5'),(9,B(9)),(18,N(str(qt),6)),(24,N(soma,18)),(42,Z(18)),(60,Z(6)),
             (66,B(165)),(231,B(10)))
def Nn(n, seu, valor, info):
    return L(*ab(n,1),(14,'N'),(15,'0'),(16,'00'),(18,X(seu,20)),(38,B(20)),(58,EMP),(88,'21122026'),(96,N(valor,15)),
             (111,info),(231,B(10)))

# Lote 1: credit in account (01), A and B.
lines.append(HL(1,'20','01','045','01'))
lines.append(A(1,1,'000','104','01234','0','000000077123','4','DISTRIBUIDORA AURORA LTDA','D1101','75000','01','00020',''))
lines.append(Bf(1,2,'44555666000181','AVENIDA BRASIL, 250','CENTRO','CAMPINAS','13010','050','SP','21122026','75000'))
lines.append(TL(1,4,'75000'))
# Lote 2: own-bank slip (30), J and J-52.
lines.append(HL(2,'20','30','040',''))
lines.append(J(2,1,'10497166700001250501234567000123450000012345','DISTRIBUIDORA AURORA LTDA','21122026','125050','D1104'))
lines.append(J52(2,2,'2'+'044555666000181'+X('DISTRIBUIDORA AURORA LTDA',40),'2'+Z(15)+B(40)))
lines.append(TL(2,4,'125050'))
# Lote 3: other bank's slip without face value (31): the bar code is built from
# the due date 28/12/2026 (factor 1674, after the 2025 restart) and 640.00,
# check digit 1.
lines.append(HL(3,'20','31','040',''))
lines.append(J(3,1,'23791167400000640000945678901234567890000120','TRANSPORTES BOA VIAGEM LTDA','28122026','64000','D1105'))
lines.append(J52(3,2,'2'+'077888999000181'+X('TRANSPORTES BOA VIAGEM LTDA',40),'2'+'012345678000195'+X('COMPANHIA DE ENERGIA PAULISTA',40)))
lines.append(TL(3,4,'64000'))
# Lote 4: TED (41) to a current account.
lines.append(HL(4,'20','41','045','01'))
lines.append(A(4,1,'018','237','03381','2','000000012345','6','TRANSPORTES BOA VIAGEM LTDA','D1102','199999','01','00020','CC'))
lines.append(Bf(4,2,'77888999000181','RODOVIA ANHANGUERA KM 25','JARAGUA','SAO PAULO','05145','000','SP','21122026','199999'))
lines.append(TL(4,4,'199999'))
# Lote 5: TED to the company's own savings account (43), a transfer item.
lines.append(HL(5,'20','43','045','01'))
lines.append(A(5,1,'000','341','00912','3','000000098765','1',EMP,'T3101','400000','00','00020','PP'))
lines.append(Bf(5,2,CNPJ,'RUA DA CONSOLACAO, 1500','','SAO PAULO','01301','100','SP','00000000','400000'))
lines.append(TL(5,4,'400000'))
# Lote 6: bills with a bar code (11): a utility bill, and an FGTS guide with W.
lines.append(HL(6,'22','11','012',''))
lines.append(L(*ab(6,1),(14,'O'),(15,'0'),(16,'00'),(18,'83660000002456700481000012345678926122026172'),
               (62,X('COMPANHIA DE ENERGIA PAULISTA',30)),(92,'21122026'),(100,'21122026'),(108,N('24567',15)),
               (123,X('D1106',20)),(143,X('2026120001',20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(6,2),(14,'O'),(15,'0'),(16,'00'),(18,'85810000001512300651220000000000001234567890'),
               (62,X('CAIXA FGTS',30)),(92,'21122026'),(100,'21122026'),(108,N('15123',15)),
               (123,X('D1107',20)),(143,B(20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(6,3),(14,'W'),(15,'1'),(16,'1'),(17,B(160)),(177,'01'),(179,'123456789'),(188,'07'),(190,B(41)),(231,B(10))))
lines.append(TL(6,5,'39690'))
# Lote 7: DARF (16).
lines.append(HL(7,'22','16','012',''))
lines.append(Nn(7,'D1108','345678',X('0561',6)+'02'+CNPJ+'16'+'30112026'+'12345678901234567'+N('345678',15)+N('1250',15)+N('725',15)+'21122026'+B(18)))
lines.append(TL(7,3,'345678'))
# Lote 8: GPS (17).
lines.append(HL(8,'22','17','012',''))
lines.append(Nn(8,'D1109','120000',X('2100',6)+'01'+CNPJ+'17'+'112026'+N('120000',15)+N('15000',15)+Z(15)+B(45)))
lines.append(TL(8,3,'120000'))
# Lote 9: DARF Simples (18): 812.34 of 150,000.00 is 0.54% (54).
lines.append(HL(9,'22','18','012',''))
lines.append(Nn(9,'D1110','81234',X('6106',6)+'02'+CNPJ+'18'+'30112026'+N('15000000',15)+'0000054'+N('81234',15)+Z(15)+Z(15)+B(21)))
lines.append(TL(9,3,'81234'))
lines.append(L((1,'104'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000009'),(24,'000036'),(30,'000000'),(36,B(205))))
assert len(lines) == 36
grava('febraban_lote_1101.REM', lines)
