# Hand-laid expected lines of the Banco do Brasil demo batch 2101.
from golden_comum import *

CONV = X('000123456' + '0126', 20)
CONTA = (53,'03064'),(58,'3'),(59,'000000087654'),(71,'0'),(72,' '),(73,EMP)
lines = [L((1,'001'),(4,'0000'),(8,'0'),(9,B(9)),(18,'2'),(19,CNPJ),(33,CONV),*CONTA,(103,X('BANCO DO BRASIL',30)),
           (133,B(10)),(143,'1'),(144,'17122026'),(152,'103000'),(158,'000031'),(164,'030'),(167,'00000'),(172,B(20)),
           (192,B(20)),(212,B(14)),(226,'000'),(229,B(12)))]
def HL(n, ts, ff):
    return L((1,'001'),(4,N(n,4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,'020'),(17,' '),(18,'2'),(19,CNPJ),(33,CONV),*CONTA,
             (103,B(40)),(143,X('RUA DA CONSOLACAO, 1500',30)),(173,B(5)),(178,B(15)),(193,X('SAO PAULO',20)),
             (213,'01301'),(218,'100'),(221,'SP'),(223,B(18)))
def ab(n, s, seg): return (1,'001'),(4,N(n,4)),(8,'3'),(9,N(s,5)),(14,seg)
def A(n, s, camara, conta, nome, seu, valor):
    return L(*ab(n,s,'A'),(15,'0'),(16,'00'),(18,camara),(21,conta),(44,X(nome,30)),(74,X(seu,20)),(94,'21122026'),
             (102,'BRL'),(105,Z(15)),(120,N(valor,15)),(135,B(20)),(155,Z(8)),(163,Z(15)),(178,B(40)),(218,B(12)),
             (230,'0'),(231,B(10)))
def Bs(n, s, tipo, insc, end, bairro, cidade, cep, cepc, uf, venc, valor):
    return L(*ab(n,s,'B'),(15,B(3)),(18,tipo),(19,insc),(33,X(end,30)),(63,B(5)),(68,B(15)),(83,X(bairro,15)),
             (98,X(cidade,20)),(118,cep),(123,cepc),(126,uf),(128,venc),(136,N(valor,15)),(151,Z(15)),(166,Z(15)),
             (181,Z(15)),(196,Z(15)),(211,B(30)))
def TL(n, qt, soma, aviso=B(6)):
    return L((1,'001'),(4,N(n,4)),(8,'5'),(9,B(9)),(18,N(qt,6)),(24,N(soma,18)),(42,Z(18)),(60,aviso),(66,B(165)),
             (231,B(10)))
def Nn(n, seu, valor, info):
    return L(*ab(n,1,'N'),(15,'0'),(16,'00'),(18,X(seu,20)),(38,B(20)),(58,EMP),(88,'21122026'),(96,N(valor,15)),
             (111,info),(231,B(10)))
AURORA = ('2','44555666000181','AVENIDA BRASIL, 250','CENTRO','CAMPINAS','13010','050','SP')
BOAVIAGEM = ('2','77888999000181','RODOVIA ANHANGUERA KM 25','JARAGUA','SAO PAULO','05145','000','SP')

# Lote 1: credit in account (01): Banco do Brasil's own account (clearing "000"
# whatever the code kept), and the transfer to the company's Itaú account.
lines.append(HL(1,'20','01'))
lines.append(A(1,1,'000','001'+'02877'+'3'+'000000012345'+'X'+' ','JOAO DA SILVA ACOUGUE','7001','41000'))
lines.append(Bs(1,2,'1','00012345678909','RUA DAS FLORES, 12','VILA NOVA','JUNDIAI','13201','000','SP','21122026','41000'))
lines.append(A(1,3,'000','341'+'00912'+'3'+'000000098765'+'1'+' ',EMP,'3201','250000'))
lines.append(Bs(1,4,'2',CNPJ,'RUA DA CONSOLACAO, 1500','','SAO PAULO','01301','100','SP','00000000','250000'))
lines.append(TL(1,6,'291000'))
# Lote 2: DOC/TED (03): "018" below 5,000.00 goes as DOC ("700"), from
# 5,000.00 on as TED; no agency digit.
lines.append(HL(2,'20','03'))
lines.append(A(2,1,'700','237'+'03381'+' '+'000000012345'+'6'+' ','TRANSPORTES BOA VIAGEM LTDA','7002','499999'))
lines.append(Bs(2,2,*BOAVIAGEM,'21122026','499999'))
lines.append(A(2,3,'018','237'+'03381'+' '+'000000012345'+'6'+' ','TRANSPORTES BOA VIAGEM LTDA','7003','500000'))
lines.append(Bs(2,4,*BOAVIAGEM,'21122026','500000'))
lines.append(TL(2,6,'999999'))
# Lote 3: payment order (10): no account.
lines.append(HL(3,'20','10'))
lines.append(A(3,1,'000',B(23),'DISTRIBUIDORA AURORA LTDA','7004','27530'))
lines.append(Bs(3,2,*AURORA,'21122026','27530'))
lines.append(TL(3,4,'27530'))
# Lote 4: bills with a bar code (11): a utility bill, an FGTS guide with W.
lines.append(HL(4,'98','11'))
lines.append(L(*ab(4,1,'O'),(15,'0'),(16,'00'),(18,'83660000002456700481000012345678926122026172'),
               (62,X('COMPANHIA DE ENERGIA PAULISTA',30)),(92,'21122026'),(100,'21122026'),(108,N('24567',15)),
               (123,X('7007',20)),(143,X('2026120002',20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(4,2,'O'),(15,'0'),(16,'00'),(18,'85810000001512300651220000000000001234567890'),
               (62,X('CAIXA FGTS',30)),(92,'21122026'),(100,'21122026'),(108,N('15123',15)),
               (123,X('7008',20)),(143,B(20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(4,3,'W'),(15,'1'),(16,'1'),(17,B(160)),(177,'01'),(179,X('0181',6)),(185,X('1',2)),(187,CNPJ),
               (201,'2026110000012345'),(217,'123456789'),(226,'07'),(228,B(3)),(231,B(10))))
lines.append(TL(4,5,'39690'))
# Lote 5: DARF (16): revenue code and reference number zero-filled.
lines.append(HL(5,'98','16'))
lines.append(Nn(5,'7009','345678','000561'+'02'+CNPJ+'16'+'30112026'+'12345678901234567'+N('345678',15)+N('1250',15)
                +N('725',15)+'21122026'+B(18)))
lines.append(TL(5,3,'345678'))
# Lote 6: GPS (17).
lines.append(HL(6,'98','17'))
lines.append(Nn(6,'7010','120000','002100'+'01'+CNPJ+'17'+'112026'+N('120000',15)+N('15000',15)+Z(15)+B(45)))
lines.append(TL(6,3,'120000'))
# Lote 7: DARF Simples (18): 812.34 of 150,000.00 is 0.54% (54).
lines.append(HL(7,'98','18'))
lines.append(Nn(7,'7011','81234','006106'+'02'+CNPJ+'18'+'30112026'+N('15000000',15)+'0000054'+N('81234',15)+Z(15)+Z(15)
                +B(21)))
lines.append(TL(7,3,'81234'))
# Lote 8: DARJ (21): state registration, the title's number as origin document.
lines.append(HL(8,'98','21'))
lines.append(Nn(8,'7012','53000','000311'+'02'+CNPJ+'77123456'+N('202644557',16)+N('53000',15)+Z(15)+Z(15)+N('310',15)
                +'21122026'+'122026'))
lines.append(TL(8,3,'53000'))
# Lote 9: GARE-SP (22).
lines.append(HL(9,'98','22'))
lines.append(Nn(9,'7013','189040','000462'+'02'+CNPJ+'22'+'21122026'+'110042490114'+N('1234567',13)+'112026'
                +N('3',13)+N('189040',15)+Z(14)+Z(14)+' '))
lines.append(TL(9,3,'189040'))
# Lote 10: Banco do Brasil slip (30): rebate 5.00 and 2% on time (20.00) as
# discounts, the slip fee 2.50 as charge: 1,000.00 - 2.50 + 25.00 = 1,022.50.
lines.append(HL(10,'98','30'))
lines.append(L(*ab(10,1,'J'),(15,'0'),(16,'00'),(18,'00192166700001000000000001234567000000000017'),
               (62,X('DISTRIBUIDORA AURORA LTDA',30)),(92,'21122026'),(100,N('102250',15)),(115,N('2500',15)),
               (130,N('250',15)),(145,'21122026'),(153,N('100000',15)),(168,Z(15)),(183,X('7005',20)),
               (203,X('12345670000000001',20)),(223,'09'),(225,B(6)),(231,B(10))))
PAGADOR = '2' + '011222333000181' + EMP40
lines.append(L(*ab(10,2,'J'),(15,' '),(16,'00'),(18,'52'),(20,PAGADOR),(76,'2'+'044555666000181'+X('DISTRIBUIDORA AURORA LTDA',40)),
               (132,'2'+Z(15)+B(40)),(188,B(53))))
lines.append(TL(10,4,'100000','000000'))
# Lote 11: other bank's slip without face value (31): the bar code rebuilt from
# the due date 28/12/2026 (factor 1674, after the 2025 restart) and 640.00;
# the daily discount 0.50 from today (17/12) to the due date: 5.50.
lines.append(HL(11,'98','31'))
lines.append(L(*ab(11,1,'J'),(15,'0'),(16,'00'),(18,'23791167400000640000945678901234567890000120'),
               (62,X('TRANSPORTES BOA VIAGEM LTDA',30)),(92,'28122026'),(100,N('64550',15)),(115,N('550',15)),
               (130,Z(15)),(145,'21122026'),(153,N('64000',15)),(168,Z(15)),(183,X('7006',20)),
               (203,X('45678901234',20)),(223,'09'),(225,B(6)),(231,B(10))))
lines.append(L(*ab(11,2,'J'),(15,' '),(16,'00'),(18,'52'),(20,PAGADOR),(76,'2'+'077888999000181'+X('TRANSPORTES BOA VIAGEM LTDA',40)),
               (132,'2'+'012345678000195'+X('COMPANHIA DE ENERGIA PAULISTA',40)),(188,B(53))))
lines.append(TL(11,4,'64000','000000'))
lines.append(L((1,'001'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000011'),(24,'000046'),(30,'000000'),(36,B(205))))
assert len(lines) == 46
grava('brasil_lote_2101.REM', lines)
